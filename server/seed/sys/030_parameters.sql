-- The parameters read at start-up, for the first company and factory.
insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pUseVal) values
  ('01', '01', 1, 'DV_Integer', '数量取整', 1, '0', 1),
  ('01', '01', 2, 'DM_Store_Enable', '启用分仓管理', 1, '0', 1),
  ('01', '01', 3, 'DM_XJD_SH', '询价单需审核', 1, '1', 1),
  ('01', '01', 4, 'DM_QGD_SH', '请购单需审核', 1, '1', 1),
  ('01', '01', 5, 'Dm_CGD_SH', '采购单需审核', 1, '1', 1),
  ('01', '01', 6, 'DM_YXFKC', '允许负库存', 1, '0', 1),
  ('01', '01', 7, 'DM_BatchNumber_Auto', '自动产生批号', 1, '0', 1),
  ('01', '01', 8, 'DM_BatchNumber_Type', '批号产生方式', 2, '3', 1),
  ('01', '01', 9, 'SD_CHILD_FACT', '子厂别', 1, '0', 1)
on conflict do nothing;
