-- Numbering of the receipts, invoices and invoice requests: a prefix, the date YYMMDD and a serial
-- of four digits, one series for all plants.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('收款作业', 'AR_Rec', 'BillNO', 'SK', '', '前缀+YYMMDD+流水号', 4, '01'),
  ('开票作业', 'AR_Inv', 'BillNO', 'KP', '', '前缀+YYMMDD+流水号', 4, '01'),
  ('业务发票申请', 'AR_Inv', 'BillNO', 'FS', '', '前缀+YYMMDD+流水号', 4, '01')
on conflict do nothing;
