-- Gross and tare of the truck intake may be typed (MM_EDIT_POND '1') or only taken from the
-- weighbridge ('0').
insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pUseVal) values
  ('01', '01', 5120, 'MM_EDIT_POND', '磅房进货可手工输入重量', 1, '0', 1)
on conflict do nothing;
