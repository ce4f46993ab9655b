-- Numbering of the mixer-truck weighings: GB + the weighing date YYMMDD + a serial of three digits.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('搅拌车过磅作业', 'Pd_BanCheBang', 'djbh', 'GB', '', '前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;

-- The weighing types.
insert into pub_BaseData (idnum, ctype, code, codename, compid) values
  (75001, '过磅类型设置', '01', '出厂过磅', '01'),
  (75002, '过磅类型设置', '02', '回厂过磅', '01')
on conflict do nothing;
