-- Repair requests, the repair history, repair items and repair categories under 车辆管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (7101, '设备报修单', 7000, 1, 'TfrmVfSheBeiBaoXiuDan', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7102, '历史维修记录', 7000, 2, 'TfrmVfSheBeiWeiXiuJiLu', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7103, '维修项目设置', 7000, 3, 'TfrmVfWeiXiuXiangMu', 'select * from vf_wxxm', 'and compid = :compid order by wxxm', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7104, '维修类别设置', 7000, 4, 'TfrmVfWeiXiuLeiBei', 'select * from vf_wxlb', 'and compid = :compid order by lbdm', 7, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
