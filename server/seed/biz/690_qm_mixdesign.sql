-- Numbers of the mix design reports (01SJ261216001), adjustments (01TZ…), opening appraisals
-- (01JD…), trial mixes (01SP…) and quality certificates (01HG…): factory, prefix, date, 3-digit serial.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('配合比申请单', 'QS_PHBSJZD', 'BGBH', 'SJ', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('调整配合比', 'QS_PHBTZZD', 'TZBH', 'TZ', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('开盘鉴定', 'QS_KPJD', 'JDBH', 'JD', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('试配记录', 'QS_BOM_test', 'TestID', 'SP', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('质量证明书', 'QS_Certifier', 'CFBH', 'HG', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
