-- The laboratory's mix screens under 质量管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (4050, '配合比申请单', 4000, 50, 'TfrmQMBomDesign', 'select * from QS_PHBSJZD', 'order by SJRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4051, '调整配合比', 4000, 51, 'TfrmQMBomAdjust', 'select * from QS_PHBTZZD', 'order by TZRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4052, '开盘鉴定', 4000, 52, 'TfrmQMworkCheck', 'select * from QS_KPJD', 'order by JDRQ desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4053, '试配记录', 4000, 53, 'TfrmQMtestBom', 'select * from QS_BOM_test', 'order by TestDate desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4054, '质量证明书', 4000, 54, 'TfrmQMCertifier', 'select * from QS_Certifier', 'order by CFDate desc', 4, '1', '1', '1', '1', '1', '1', '1'),
  (4055, '技术文档管理', 4000, 55, 'TfrmQMDocs', 'select nid, topic, pid, compid, updid, updtime from qs_docs', 'order by nid', 4, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
