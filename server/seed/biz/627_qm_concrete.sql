-- Numbers of the admixture tests (01WJ261216001), the moisture records (01HSL261216001), the
-- concrete specimen groups (01QY261216001), the cube tests (01KY261216001) and the
-- impermeability tests (01KS261216001): factory, prefix, date, 3-digit serial.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('外加剂试验', 'QS_WJJSY', 'SYBH', 'WJ', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('含水率检测记录', 'QS_HSLTZ', 'BH', 'HSL', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('混凝土取样记录', 'QS_HNTQYJL', 'DemoNo', 'QY', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('混凝土抗压试验', 'QS_KYSY', 'BGBH', 'KY', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('混凝土抗渗试验', 'QS_KSSY', 'BGBH', 'KS', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
