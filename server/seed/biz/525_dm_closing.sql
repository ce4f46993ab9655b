-- The numbering rules of stock counts, month closings and opening stock (factory, prefix, date,
-- three digits), and the count methods of the list 盘点方式.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('库存盘点作业', 'Dm_PanDianDanZd', 'djbh', 'PD', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('系统关帐', 'Dm_GuanZhangZd', 'djbh', 'GZ', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('起初库存录入', 'Dm_GuanZhangZd', 'djbh', 'QZ', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;

insert into pub_BaseData (ctype, code, codename, idnum)
select k.ctype, k.code, k.codename, (select coalesce(max(idnum), 0) from pub_BaseData) + k.n
from (select '盘点方式' as ctype, '1' as code, '月底盘点' as codename, 1 as n
      union all select '盘点方式', '2', '抽盘', 2) k
where not exists (select 1 from pub_BaseData b where b.ctype = k.ctype and b.code = k.code);
