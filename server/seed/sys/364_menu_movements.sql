-- The stock movement documents under 仓库管理, and their reason lists: one screen serves the four
-- lists, editing the list named by the menu text.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (6301, '领料作业', 6000, 11, 'TfrmDmTLingLiaoDan', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6302, '退货作业', 6000, 12, 'TfrmDmTTuiLiaoDan', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6303, '报废作业', 6000, 13, 'TfrmDmTBaoFeiDan', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6304, '存货调增', 6000, 14, 'TfrmDmTCunHuoTiaoZeng', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6305, '存货调减', 6000, 15, 'TfrmDmTCunHuoTiaoJian', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6306, '调拨作业', 6000, 16, 'TfrmDmDiaoBoDan', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6311, '领料原因设置', 6000, 21, 'TfrmDmDefinAdjustReason', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6312, '退料原因设置', 6000, 22, 'TfrmDmDefinAdjustReason', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6313, '报废原因设置', 6000, 23, 'TfrmDmDefinAdjustReason', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6314, '调整原因设置', 6000, 24, 'TfrmDmDefinAdjustReason', '', '', 6, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
