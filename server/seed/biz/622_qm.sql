-- Numbers of the material samples (01YP261216001) and the cement tests (01SN261216001): factory,
-- prefix, date, 3-digit serial.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('原材取样记录', 'QS_YCQYJL', 'DemoNo', 'YP', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('水泥试验', 'QS_SNSY', 'SYBH', 'SN', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
-- Fly-ash (01FM261216001) and slag-powder tests (01KF261216001).
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('粉煤灰试验', 'QS_FMHSY', 'SYBH', 'FM', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('矿粉试验', 'QS_KFSY', 'SYBH', 'KF', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
-- Stone tests (01SZ261216001).
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('石子试验', 'QS_SHISY', 'SYBH', 'SZ', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
-- Sand tests (01HS261216001).
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('黄砂试验', 'QS_SHASY', 'SYBH', 'HS', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
