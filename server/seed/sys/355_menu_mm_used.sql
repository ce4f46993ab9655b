-- The consumption documents and their import from the batching plants under 原材料管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (5140, '耗用作业', 5000, 40, 'TfrmMMused', 'select * from MM_Used', 'order by UseDate desc', 5, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
