-- The flow-chart administration screen under 系统管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (1010, '业务流程图', 1000, 10, 'TfrmSysBizFlow', 1, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
