-- The vehicles' odometer baselines under 车辆管理 (7150, 7151 and 7153 are kept for the fuel
-- sheets, their audit and the fuel prices).
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (7152, '车辆里程设置', 7000, 14, 'TfrmVfCheLiangLiChengSheZhi', '', '', 7, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
