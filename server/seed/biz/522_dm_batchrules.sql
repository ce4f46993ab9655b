-- The batch-number rules of every company: receipt JH, transfer DB and opening stock QZ, each with
-- the factory code, the date as YYMMDD and three digits of running number.
insert into Dm_BatchNumberSet (compid, bnType, BnStyle, bnPerfix, CBFlag, BnNo)
select c.compid, k.bnType, 'YYMMDD', k.prefix, '1', 3
from (select distinct compid from pub_factory where compid is not null) c
cross join (select '进货批号' as bnType, 'JH' as prefix union all select '调拨批号', 'DB'
            union all select '起账批号', 'QZ') k
where 1 = 1
on conflict do nothing;
