-- Numbers of the returns (03TL261216001), silo transfers (03HK261216001), stock counts
-- (03PD261216001) and requirements plans (03MR261216001): factory, prefix, date, 3-digit serial.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('退料作业', 'MM_BACK', 'BAKid', 'TL', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('调拨换库作业', 'MM_StkChg', 'ChgStkid', 'HK', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('盘点作业', 'MM_StkChkH', 'Chkid', 'PD', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('物料需求计划', 'MM_Mrp', 'mrpID', 'MR', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
