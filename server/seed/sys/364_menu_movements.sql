-- The reason lists of the stock movement documents under 仓库管理; one screen serves the four,
-- editing the list named by the menu text.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (6311, '领料原因设置', 6000, 21, 'TfrmDmDefinAdjustReason', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6312, '退料原因设置', 6000, 22, 'TfrmDmDefinAdjustReason', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6313, '报废原因设置', 6000, 23, 'TfrmDmDefinAdjustReason', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6314, '调整原因设置', 6000, 24, 'TfrmDmDefinAdjustReason', '', '', 6, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
