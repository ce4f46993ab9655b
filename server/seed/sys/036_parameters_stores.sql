-- The switches of the stores, the fleet and the assets, for the first company and factory; the
-- account-set parameters (the stock keys rest on them) are marked read-only.
insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pUseVal, pUse) values
  ('01', '01', 101, 'DM_CGZY_NEW', '采购单可直接新增', 1, '1', 1, '采购单'),
  ('01', '01', 102, 'DM_XJD_NEW', '询价单可手工新增', 1, '1', 1, '询价单'),
  ('01', '01', 103, 'DM_JHD_NEW', '进货单可手工新增明细', 1, '0', 1, '进货单'),
  ('01', '01', 104, 'DM_JHD_YXZK', '进货单允许折扣', 1, '0', 1, '进货单'),
  ('01', '01', 111, 'VF_CWZY_NEW', '维修单可直接新增', 1, '1', 1, '维修单'),
  ('01', '01', 112, 'VF_CWWX_OUTFIX', '维修单可转外修', 1, '1', 1, '维修单'),
  ('01', '01', 113, 'VF_GWWX_ENABLE', '报修单可转工务维修', 1, '1', 1, '设备报修单'),
  ('01', '01', 114, 'VF_WXSS_DAY', '每天工作小时数', 2, '8', 1, '维修单'),
  ('01', '01', 121, 'AM_ZCBH_BHGS', '资产编号由系统产生', 1, '1', 1, '资产卡片')
on conflict do nothing;

update SYS_Parm set pReadOnly = '1'
where pEnName in ('DM_Store_Enable', 'DM_BatchNumber_Type') and coalesce(pReadOnly, '0') <> '1';
