-- The laboratory's screens under 质量管理: the sample register and the raw-material tests.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4001, '原材取样记录', 4000, 1, 'TfrmQMmaterialSample', 'select * from QS_YCQYJL', 'order by QYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4002, '水泥试验', 4000, 2, 'TfrmQMcement', 'select * from QS_SNSY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4003, '粉煤灰试验', 4000, 3, 'TfrmQMcoalAsh', 'select * from QS_FMHSY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4004, '矿粉试验', 4000, 4, 'TfrmQMpowder', 'select * from QS_KFSY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4006, '石子试验', 4000, 6, 'TfrmQMstone', 'select * from QS_SHISY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
-- The stone test's sample masses (g), shown read-only, as a new test starts with them.
insert into S_Tree_frmPara (tree_id, paID, paDataType, paValue)
select 4006, f.paID, '整数', f.paValue from (
  select 'HNL_SYZL1' as paID, '5000' as paValue union all select 'HNL_SYZL2', '5000'
  union all select 'NKHL_YSYZ50', '5000' union all select 'NKHL_ESYZ50', '5000'
  union all select 'ZPZ_SYZL', '2000' union all select 'YS_SYZL1', '3000'
  union all select 'YS_SYZL2', '3000' union all select 'YS_SYZL3', '3000') f
where not exists (select 1 from S_Tree_frmPara p where p.tree_id = 4006 and p.paID = f.paID);
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4005, '黄砂试验', 4000, 5, 'TfrmQMsand', 'select * from QS_SHASY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
-- The sand test's sample masses (g) and the measure's volume (L), shown read-only, as a new test
-- starts with them.
insert into S_Tree_frmPara (tree_id, paID, paDataType, paValue)
select 4005, f.paID, f.paDataType, f.paValue from (
  select 'YPZL' as paID, '整数' as paDataType, '500' as paValue union all select 'HNL_SYZL1', '整数', '400'
  union all select 'HNL_SYZL2', '整数', '400' union all select 'NKHL_SYZL1', '整数', '200'
  union all select 'NKHL_SYZL2', '整数', '200' union all select 'BGMD_SYHGZ1', '整数', '300'
  union all select 'BGMD_SYHGZ2', '整数', '300' union all select 'DJMD_RLTRJ1', '浮点', '1'
  union all select 'DJMD_RLTRJ2', '浮点', '1') f
where not exists (select 1 from S_Tree_frmPara p where p.tree_id = 4005 and p.paID = f.paID);
