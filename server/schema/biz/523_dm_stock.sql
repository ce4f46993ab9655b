-- The stock and price views the stores read, over the stock ledger (the closing documents
-- Dm_GuanZhangZd and the warehouses' AreaFlag are in the stores master tables).

-- Stock on hand by batch: the balances the audits of the stock documents keep.
create view VDm_MatQty_BNO as
select q.compid, q.factid, q.whid, q.storeid, q.matid, q.bno, q.qty, q.amt
from Dm_StockQty q;

-- Stock by batch counting the lines of unaudited documents too: the balance plus each unaudited
-- line with the sign its audit would book, in the material's main unit (a line unit without a
-- conversion counts as the main unit).
create view VDm_MatQty_BNO_UnCheck as
select s.compid, s.factid, s.whid, s.storeid, s.matid, s.bno, sum(s.qty) as qty
from (
  select q.compid, q.factid, q.whid, q.storeid, q.matid, q.bno, q.qty from Dm_StockQty q
  union all
  select h.compid, h.factid, coalesce(l.whid, ''), coalesce(l.storeid, ''), l.matid, coalesce(l.jhph, ''),
         coalesce(l.iqty, 0) * case when coalesce(l.unitid, '') = '' or l.unitid = m.mUnitId then 1
                                    else coalesce(u.zhbl, 1) end
  from Dm_JinHuoDanMx l
  join Dm_JinHuoDanZd h on h.jhdh = l.jhdh
  left join Dm_Material m on m.matid = l.matid
  left join DM_Mat_Unit u on u.matid = l.matid and u.sunitid = l.unitid and u.tunitid = m.mUnitId
  where coalesce(h.shjg, '0') <> '1'
  union all
  select h.compid, h.factid, coalesce(l.whid, ''), coalesce(l.storeid, ''), l.matid, coalesce(l.llxh, ''),
         case h.djlx when '4' then 1 else -1 end * coalesce(l.llqty, 0)
           * case when coalesce(l.unitid, '') = '' or l.unitid = m.mUnitId then 1 else coalesce(u.zhbl, 1) end
  from Dm_TiaoZhenDanMx l
  join Dm_TiaoZhenDanZd h on h.djbh = l.djbh
  left join Dm_Material m on m.matid = l.matid
  left join DM_Mat_Unit u on u.matid = l.matid and u.sunitid = l.unitid and u.tunitid = m.mUnitId
  where coalesce(h.shjg, '0') <> '1' and h.djlx in ('1', '2', '3', '4', '5')
  union all
  select h.compid, h.bcfactid, coalesce(l.owhid, ''), coalesce(l.oStoreid, ''), l.matid, coalesce(l.dbph, ''),
         -coalesce(l.dbqty, 0) * case when coalesce(l.unitid, '') = '' or l.unitid = m.mUnitId then 1
                                      else coalesce(u.zhbl, 1) end
  from Dm_DiaoBoDanMx l
  join Dm_DiaoBoDanZd h on h.djbh = l.djbh
  left join Dm_Material m on m.matid = l.matid
  left join DM_Mat_Unit u on u.matid = l.matid and u.sunitid = l.unitid and u.tunitid = m.mUnitId
  where coalesce(h.shjg, '0') <> '1'
  union all
  select h.compid, h.brfactid, coalesce(l.iwhid, ''), coalesce(l.iStoreid, ''), l.matid, coalesce(l.BNoIN, ''),
         coalesce(l.dbqty, 0) * case when coalesce(l.unitid, '') = '' or l.unitid = m.mUnitId then 1
                                     else coalesce(u.zhbl, 1) end
  from Dm_DiaoBoDanMx l
  join Dm_DiaoBoDanZd h on h.djbh = l.djbh
  left join Dm_Material m on m.matid = l.matid
  left join DM_Mat_Unit u on u.matid = l.matid and u.sunitid = l.unitid and u.tunitid = m.mUnitId
  where coalesce(h.shjg, '0') <> '1'
  union all
  select h.compid, h.factid, coalesce(l.whid, ''), coalesce(l.storeid, ''), l.matid, coalesce(l.BNO, ''),
         (coalesce(l.pdqty, 0) - coalesce(l.zzqty, 0))
           * case when coalesce(l.unitid, '') = '' or l.unitid = m.mUnitId then 1 else coalesce(u.zhbl, 1) end
  from Dm_PanDianDanMx l
  join Dm_PanDianDanZd h on h.djbh = l.djbh
  left join Dm_Material m on m.matid = l.matid
  left join DM_Mat_Unit u on u.matid = l.matid and u.sunitid = l.unitid and u.tunitid = m.mUnitId
  where coalesce(h.shjg, '0') <> '1'
) s
group by s.compid, s.factid, s.whid, s.storeid, s.matid, s.bno;

-- The price of a batch: its balance amount over its quantity while the quantity is positive,
-- otherwise the price of its last incoming movement (0 when it never had one).
create view VDm_MatPrice_BNO as
select q.compid, q.factid, q.whid, q.storeid, q.matid, q.bno,
       case when q.qty > 0 then 1.0 * q.amt / q.qty
            else coalesce((select 1.0 * m.amt / m.qty from Dm_StockMove m
                           where m.compid = q.compid and m.factid = q.factid and m.whid = q.whid
                             and m.storeid = q.storeid and m.matid = q.matid and m.bno = q.bno and m.qty > 0
                           order by m.zzrq desc, m.djbh desc, m.itemid desc limit 1), 0) end as price
from Dm_StockQty q;
