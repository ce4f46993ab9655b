-- Specimen masses (g) preset on a new fly-ash test (loss on ignition runs 1 and 2, fineness, water
-- demand) and slag-powder test (loss on ignition runs 1 and 2, density runs 1 and 2).
insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pUseVal) values
  ('01', '01', 4003, 'QM_FMHSY_SYZL1', '粉煤灰烧失量试样重量1', 2, '1', 1),
  ('01', '01', 4003, 'QM_FMHSY_SYZL2', '粉煤灰烧失量试样重量2', 2, '1', 1),
  ('01', '01', 4003, 'QM_FMHSY_SYZL3', '粉煤灰细度试样重量', 2, '10', 1),
  ('01', '01', 4003, 'QM_FMHSY_SYZL4', '粉煤灰需水量比试样用水量', 2, '125', 1),
  ('01', '01', 4004, 'QM_KFSY_SYZL1', '矿粉烧失量试样重量1', 2, '1', 1),
  ('01', '01', 4004, 'QM_KFSY_SYZL2', '矿粉烧失量试样重量2', 2, '1', 1),
  ('01', '01', 4004, 'QM_KFSY_MDSYZL1', '矿粉密度试样重量1', 2, '60', 1),
  ('01', '01', 4004, 'QM_KFSY_MDSYZL2', '矿粉密度试样重量2', 2, '60', 1)
on conflict do nothing;
-- The stone sieve analysis's sample mass (g).
insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pUseVal) values
  ('01', '01', 4006, 'QM_STONE_SYZL1', '石子筛分析试样重量', 2, '5000', 1)
on conflict do nothing;
