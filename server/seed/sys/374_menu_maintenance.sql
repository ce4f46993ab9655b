-- Outside repair orders, work cards and their assessment, maintenance groups and maintenance plans
-- under 车辆管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (7130, '设备外修', 7000, 7, 'TfrmVfSheBeiWaiXiuDan', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7131, '工时卡', 7000, 8, 'TfrmVfWorkCard', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7132, '工时卡评估', 7000, 9, 'TfrmVfWorkCardPg', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7133, '预排保养群组设置', 7000, 10, 'TfrmVfFixGroup', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7134, '设备预排保养', 7000, 11, 'TfrmVfSbbyyb', '', '', 7, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
