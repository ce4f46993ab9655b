-- The demonstration customers' monthly figures and receivable rebuilt from the demonstration's
-- openings, sales-confirmed sheets, audited receipts and audited, numbered invoices, by the rule the
-- server's rebuild keeps (nothing of a contract's months before its opening month).
delete from crm_CustomerA where custid in (
  select custid from sd_ordAmt
  union select Custid from AR_Rec where isaudit = '1'
  union select Custid from AR_Inv where isaudit = '1'
  union select custid from pd_shiph where chk2 = 'Y' and saletype in ('SH', 'AD'));

insert into crm_CustomerA (custid, yyyymm, SaleQty, SaleAmt, InvAmt, recamt, leftamt, compid)
select m.custid, m.yyyymm, round(sum(m.q), 2), round(sum(m.s), 2), round(sum(m.i), 2), round(sum(m.r), 2),
  round(sum(m.s) - sum(m.r), 2), coalesce(max(c.compid), '01')
from (
  select custid, ordid, yyyymm, coalesce(saleQty, 0) as q, coalesce(saleamt, 0) as s, 0 as i,
    coalesce(recamt, 0) as r
  from sd_ordAmt
  union all
  select custid, ordid, substr(shipdate, 1, 6), coalesce(ph28, 0),
    coalesce(ph19, round(coalesce(ph28, 0) * coalesce(sumprice, 0), 2)), 0, 0
  from pd_shiph where chk2 = 'Y' and saletype in ('SH', 'AD')
  union all
  select Custid, OrdID, substr(cast(BillDate as varchar(30)), 1, 4) || substr(cast(BillDate as varchar(30)), 6, 2),
    0, 0, 0, coalesce(RecMoney, 0)
  from AR_Rec where isaudit = '1'
  union all
  select Custid, OrdID, yyyymm, 0, 0,
    case when coalesce(InvNO, '') <> '' then coalesce(InvMoney, 0) else 0 end
    + case when coalesce(ShipInvNO, '') <> '' then coalesce(ShipInvMoney, 0) else 0 end, 0
  from AR_Inv where isaudit = '1'
) m
left join crm_customer c on c.custid = m.custid
where coalesce(m.custid, '') <> '' and coalesce(m.yyyymm, '') <> ''
  and not exists (select 1 from sd_ordAmt o where o.ordid = m.ordid and o.yyyymm > m.yyyymm)
group by m.custid, m.yyyymm;

update crm_customer set cust33 = (select sum(a.leftamt) from crm_CustomerA a where a.custid = crm_customer.custid)
where custid in (select custid from crm_CustomerA);
