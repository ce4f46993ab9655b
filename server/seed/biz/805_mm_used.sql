-- Numbers of the consumption documents (03HY261216001): factory, prefix, date, 3-digit serial.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('耗用作业', 'MM_Used', 'Useid', 'HY', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
