-- Stocktaking, the stores' month closing and the opening stock under 仓库管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (6341, '库存盘点作业', 6000, 41, 'TfrmDmPanDianZuoYe', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6342, '系统关帐', 6000, 42, 'TfrmDmGuanZhang', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6343, '起初库存录入', 6000, 43, 'TfrmDmQiZhangZuoYe', '', '', 6, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
