-- Requisitions and their demand analysis under 仓库管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (6401, '请购作业', 6000, 31, 'TfrmDmsQingGou', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6402, '请购需求分析', 6000, 32, 'TfrmDmQingGouXuQiuFenXi', '', '', 6, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
