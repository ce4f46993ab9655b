-- The fuel standards, the drivers' fuel bonus and the undoing of its post or settlement under
-- 车辆管理 (7163 to 7169 are kept for this area).
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (7160, '油耗标准设置', 7000, 16, 'TfrmVfYhglBiaoZhun', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7161, '司机节油奖金', 7000, 17, 'TfrmVfYhglMoney', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7162, '取消节油奖金结算', 7000, 18, 'TfrmVfYhglCancel', '', '', 7, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
