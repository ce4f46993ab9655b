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

-- A customer's contracts with their receivable totals: the opening row and, from its month on, the
-- sales-confirmed sheets (SH, AD) and the audited receipts; pay_amt = saleamt - rec_amt.
create view VSd_CustHistory as
select x.*, x.saleamt - x.rec_amt as pay_amt from (
select h.ordid, h.ordfactid, h.orddate, h.closed, h.status, h.ordqty, h.ordamt, h.Custid as custid,
  coalesce((select o.saleQty from sd_ordAmt o where o.ordid = h.ordid), 0)
    + coalesce((select sum(coalesce(s.ph28, 0)) from pd_shiph s
        where s.ordid = h.ordid and s.chk2 = 'Y' and s.saletype in ('SH', 'AD')
          and not exists (select 1 from sd_ordAmt o where o.ordid = h.ordid
            and o.yyyymm > substr(s.shipdate, 1, 6))), 0) as saleqty,
  coalesce((select o.saleamt from sd_ordAmt o where o.ordid = h.ordid), 0)
    + coalesce((select sum(coalesce(s.ph19, round(coalesce(s.ph28, 0) * coalesce(s.sumprice, 0), 2)))
        from pd_shiph s
        where s.ordid = h.ordid and s.chk2 = 'Y' and s.saletype in ('SH', 'AD')
          and not exists (select 1 from sd_ordAmt o where o.ordid = h.ordid
            and o.yyyymm > substr(s.shipdate, 1, 6))), 0) as saleamt,
  coalesce((select o.recamt from sd_ordAmt o where o.ordid = h.ordid), 0)
    + coalesce((select sum(coalesce(r.RecMoney, 0)) from AR_Rec r
        where r.OrdID = h.ordid and r.isaudit = '1'
          and not exists (select 1 from sd_ordAmt o where o.ordid = h.ordid
            and o.yyyymm > replace(left(cast(r.BillDate as varchar(30)), 7), '-', ''))), 0) as rec_amt,
  h.empid, h.EngName as engname, h.SendAddr as sendaddr, h.workpart, h.payType as paytype, h.payment
from SD_Ordh h) x;
