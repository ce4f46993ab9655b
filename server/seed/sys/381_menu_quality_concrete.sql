-- The laboratory's admixture, moisture and concrete specimen screens under 质量管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4010, '外加剂试验', 4000, 10, 'TfrmQMwjj', 'select * from QS_WJJSY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4011, '外加剂试验项目', 4000, 11, 'TfrmQMwjjxm', 'select * from qs_wjjsy_items', 'order by id', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4012, '含水率检测记录', 4000, 12, 'TfrmQMcontainWaterRate', 'select * from QS_HSLTZ', 'order by RQ desc, BH desc', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4013, '混凝土取样记录', 4000, 13, 'TfrmQMconcreteSample', 'select * from QS_HNTQYJL', 'order by QYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4014, '混凝土抗压试验', 4000, 14, 'TfrmQMAntiPress', 'select * from QS_KYSY', 'order by SYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4015, '混凝土抗渗试验', 4000, 15, 'TfrmQMAntiFilter', 'select * from QS_KSSY', 'order by JYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4016, '混凝土抗折试验', 4000, 16, 'TfrmQMantiFold', 'select * from QS_KZSY', 'order by QYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4017, '混凝土实体回弹', 4000, 17, 'TfrmQMstht', 'select * from QS_STHT', 'order by RQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4018, '混凝土坍落度抽检', 4000, 18, 'TfrmQMtldCheck', 'select * from QS_TLDCJ', 'order by RQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4019, '强度统计评定', 4000, 19, 'TfrmQMStrengthJudge', 'select SYRQ, BGBH, QDDJ, ZHBZQD, DDSJQD from QS_KYSY', 'order by SYRQ, BGBH', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4020, '质量检查表', 4000, 20, 'TfrmQMQsCheck', 'select * from QS_QSCheck', 'order by QYRQ desc', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
