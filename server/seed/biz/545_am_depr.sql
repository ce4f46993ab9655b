-- The numbering rule of the depreciation runs (plant, prefix, date, three digits).
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('计提折旧', 'Am_CalcDeprZd', 'djbh', 'ZJ', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
