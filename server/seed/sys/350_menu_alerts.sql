-- The alert settings under 系统管理 in the branch 预警设置, on the business database, and the
-- about box.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (1600, '预警设置', 1000, 60, '', '', '', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1601, '预警项目类别设置', 1600, 1, 'TfrmWnYjxmlb', '', '', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1602, '预警项目编码', 1600, 2, 'TfrmWnYjxmBm', '', '', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1605, '显示预警信息', 1600, 5, 'TfrmWnShowWarningInfo', '', '', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1690, '关于', 1000, 90, 'TfrmAbout', '', '', 1000, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
