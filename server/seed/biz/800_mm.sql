-- Numbers of the opening stock (factory, QC, date, 3-digit serial: 03QC261216001) and of the
-- raw-material purchase orders (03CG261216001).
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('库别期初作业', 'MM_StkInit', 'initstkid', 'QC', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('采购单', 'MM_BuyApply', 'Buyid', 'CG', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
