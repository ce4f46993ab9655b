-- The laboratory's screens under 质量管理: the sample register and the raw-material tests.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4001, '原材取样记录', 4000, 1, 'TfrmQMmaterialSample', 'select * from QS_YCQYJL', 'order by QYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4002, '水泥试验', 4000, 2, 'TfrmQMcement', 'select * from QS_SNSY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4003, '粉煤灰试验', 4000, 3, 'TfrmQMcoalAsh', 'select * from QS_FMHSY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4004, '矿粉试验', 4000, 4, 'TfrmQMpowder', 'select * from QS_KFSY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
