-- The code list of the outside repair types.
insert into pub_BaseData (ctype, code, codename, compid, idnum)
select k.ctype, k.code, k.codename, '01', (select coalesce(max(idnum), 0) from pub_BaseData) + k.n
from (select '外修类型设置' as ctype, '01' as code, '整车外修' as codename, 1 as n
      union all select '外修类型设置', '02', '总成外修', 2
      union all select '外修类型设置', '03', '保险理赔', 3) k
where not exists (select 1 from pub_BaseData b where b.ctype = k.ctype and b.code = k.code);
