-- Numbering rules, accounting periods, the re-open of a closed month and the account sets under
-- 系统管理, on the business database; the month close under 原材料管理 and under 销售管理, where
-- the receivables' screens sit, both closing the same months.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (1050, '单据编码设置', 1000, 50, 'TfrmSYSBillIDsetup', '', '', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1051, '期别', 1000, 51, 'TfrmSYSyyyymm', 'select * from SYS_CloseAccount', 'order by cayymm desc, factid, syscode', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1052, '系统反关账', 1000, 52, 'TfrmSysAntiClose', '', '', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1053, '帐套管理', 1000, 53, 'TfrmSysAccount', '', '', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (5990, '原材料关帐作业', 5000, 99, 'TfrmMMClose', '', '', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2990, '账务关帐作业', 2000, 99, 'TfrmARClose', '', '', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
