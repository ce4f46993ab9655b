-- The base data of the organisation under 系统管理: companies, factories, departments, people,
-- suppliers, vehicles and standard mixes are seeded below this node (1101 to 1199).
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (1100, '基础资料', 1000, 20, '', 1, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
