-- The numbering rules of purchase orders (the change screens draw under the order's rule) and
-- goods receipts: factory, prefix, date, three digits.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('采购作业', 'Dm_PurchaseZd', 'purid', 'CG', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('进货单', 'Dm_JinHuoDanZd', 'jhdh', 'JH', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
