-- The numbering rules of the stock movement documents and transfers (factory, prefix, date,
-- three digits), and the reasons of the four movement reason lists.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('领料作业', 'Dm_TiaoZhenDanZd', 'djbh', 'LL', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('退货作业', 'Dm_TiaoZhenDanZd', 'djbh', 'TH', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('报废作业', 'Dm_TiaoZhenDanZd', 'djbh', 'BF', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('存货调增', 'Dm_TiaoZhenDanZd', 'djbh', 'TZ', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('存货调减', 'Dm_TiaoZhenDanZd', 'djbh', 'TJ', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('调拨作业', 'Dm_DiaoBoDanZd', 'djbh', 'DB', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;

insert into pub_BaseData (ctype, code, codename, idnum)
select k.ctype, k.code, k.codename, (select coalesce(max(idnum), 0) from pub_BaseData) + k.n
from (select '领料原因设置' as ctype, '01' as code, '生产领用' as codename, 1 as n
      union all select '领料原因设置', '02', '设备维修', 2
      union all select '退料原因设置', '01', '质量不合格', 3
      union all select '退料原因设置', '02', '规格不符', 4
      union all select '报废原因设置', '01', '损坏', 5
      union all select '报废原因设置', '02', '过期', 6
      union all select '调整原因设置', '01', '盘盈', 7
      union all select '调整原因设置', '02', '盘亏', 8) k
where not exists (select 1 from pub_BaseData b where b.ctype = k.ctype and b.code = k.code);
