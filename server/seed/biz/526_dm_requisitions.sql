-- The numbering rules of requisitions, demand analyses and inquiries (factory, prefix, date,
-- three digits).
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('请购作业', 'Dm_QingGouZd', 'qgdh', 'QG', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('请购需求分析', 'Dm_QGXuQiuFenXiZd', 'djbh', 'FX', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('询价(议比价)单', 'Dm_QGXunJiaDanZd', 'djbh', 'XJ', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;

