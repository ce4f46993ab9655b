-- The truck intake's weights only from the weighbridge at every plant of the group.
insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pUseVal) values
  ('01', '02', 5120, 'MM_EDIT_POND', '磅房进货可手工输入重量', 1, '0', 1),
  ('01', '03', 5120, 'MM_EDIT_POND', '磅房进货可手工输入重量', 1, '0', 1),
  ('01', '04', 5120, 'MM_EDIT_POND', '磅房进货可手工输入重量', 1, '0', 1)
on conflict do nothing;
