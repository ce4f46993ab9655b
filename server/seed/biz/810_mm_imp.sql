-- Numbers of the truck intakes (03JH261216001), the ship intakes (03CY261216001) and the test
-- requests (03WT261216001): factory, prefix, date, 3-digit serial.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('磅房进货作业', 'MM_IMP', 'IMPid', 'JH', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('船运进货作业', 'MM_IMP', 'IMPid', 'CY', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('原材试验委托单', 'QS_SYWTD', 'WTBH', 'WT', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
