-- The mortar mix the dispatch screen gives a trip with mortar (PD_SHAJIANG_FORMULAID), at the plants
-- of the demonstration that mix concrete.
insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pUseVal, pUse) values
  ('01', '01', 3150, 'PD_SHAJIANG_FORMULAID', '默认砂浆配比', 3, 'M7.5-01', 1, '调度出货作业'),
  ('01', '03', 3150, 'PD_SHAJIANG_FORMULAID', '默认砂浆配比', 3, 'M7.5-01', 1, '调度出货作业')
on conflict do nothing;
