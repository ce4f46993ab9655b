-- The numbering rules of outside repair orders and (when the stores have not seeded it) of the
-- stores issues a repair order makes.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('设备外修', 'Vf_SbwwZd', 'wxdh', 'WW', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('领料作业', 'Dm_TiaoZhenDanZd', 'djbh', 'LL', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
