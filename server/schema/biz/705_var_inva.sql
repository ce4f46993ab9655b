-- Sales and invoices of a contract per month: the sales-confirmed sheets (SH and AD) of the
-- month of their delivery date, their quantity ph28 and amount ph19 (ph28 x sumprice to the cent
-- where empty), and the audited invoices of the period, each amount counted once its number is
-- filled. Months before the contract's opening month do not count.
create view VAR_InvA as
select m.ordid, m.yyyymm, sum(m.shipqty) as Shipqty, sum(m.saleamt) as saleamt,
  sum(m.invamt) as invamt, sum(m.saleamt) - sum(m.invamt) as leftInvAmt
from (
  select h.ordid, substr(h.shipdate, 1, 6) as yyyymm, coalesce(h.ph28, 0) as shipqty,
    coalesce(h.ph19, round(coalesce(h.ph28, 0) * coalesce(h.sumprice, 0), 2)) as saleamt, 0 as invamt
  from pd_shiph h
  where h.chk2 = 'Y' and h.saletype in ('SH', 'AD')
  union all
  select i.OrdID, i.yyyymm, 0, 0,
    case when coalesce(i.InvNO, '') <> '' then coalesce(i.InvMoney, 0) else 0 end
    + case when coalesce(i.ShipInvNO, '') <> '' then coalesce(i.ShipInvMoney, 0) else 0 end
  from AR_Inv i
  where i.isaudit = '1'
) m
where not exists (select 1 from sd_ordAmt o where o.ordid = m.ordid and o.yyyymm > m.yyyymm)
group by m.ordid, m.yyyymm;
