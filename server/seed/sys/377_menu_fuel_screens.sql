-- The fuel sheets, their audit and the fuel prices under 车辆管理, beside the odometer baselines.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (7150, '加油单录入', 7000, 12, 'TfrmVfYhgl', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7151, '油耗管理审核', 7000, 13, 'TfrmVfYhglCheck', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7153, '油品单价录入', 7000, 15, 'TfrmVfYhglPrice', '', '', 7, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
