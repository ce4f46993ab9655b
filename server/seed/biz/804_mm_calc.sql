-- Numbers of the raw-material month settlements (03JS261216001): factory, prefix, date, 3-digit
-- serial.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('原材费用结算作业', 'MM_Calc', 'Calcid', 'JS', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
