-- The asset cards, listed items, classes and numbering rules under 固定资产.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (8001, '资产新增', 8000, 1, 'TfrmAmAdd', '', '', 8, '1', '1', '1', '1', '1', '1', '1'),
  (8002, '列管资产', 8000, 2, 'TfrmAmList', '', '', 8, '1', '1', '1', '1', '1', '1', '1'),
  (8003, '资产类别设置', 8000, 3, 'TfrmAmFaClass', 'select * from Am_FaClass', 'and compid = :compid order by clsNO', 8, '1', '1', '1', '1', '1', '1', '1'),
  (8004, '资产编号设置', 8000, 4, 'TfrmAmFaIdRule', 'select * from Am_FaIdRule', 'and compid = :compid order by factid', 8, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
