-- Stock documents of plant 03 after its intakes: a quality return of sand to the supplier, a third
-- cement silo and two transfers between it and the first, a routine count of last month with its
-- counted values, and a requirements plan on a standard mix of the plant's own raw materials.
-- Each silo's book quantity is then summed again from all its movements so far.
insert into MM_Stock (stkid, factid, stkname, matid, matName, matSpec, unit, minqty, maxqty, curqty, curPrice, onoff, compid) values
  ('03C3', '03', '一分厂3#水泥仓', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 'T', 20, 300, 0, 420, 'Y', '01')
on conflict do nothing;
insert into MM_StkInit (initstkid, factid, stkid, matid, matName, matSpec, initqty, initStkdate, initprice, empid, compid) values
  ('03QC' || substr('@PREVMONTH', 3, 4) || '01009', '03', '03C3', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, '@FIRSTDAY_PREVMONTH 08:00', 420, 'E001', '01')
on conflict do nothing;

insert into MM_BACK (BAKid, BakDate, vendid, Baktype, bakempid, factid, DeliverType, chk, memo, compid) values
  ('03TL261215001', '2026-12-15 00:00:00', '01G0002', '01', '0001', '03', '01', 'N', '含泥量超标', '01')
on conflict do nothing;
insert into MM_BACKb (bakid, stkid, matid, matName, matSpec, BAKqty, unit, compid)
select '03TL261215001', '03S1', 'S1', '中砂', '中砂 2.3-3.0', 12.6, 'T', '01'
where not exists (select 1 from MM_BACKb where bakid = '03TL261215001');

insert into MM_StkChg (ChgStkid, ChgStkdate, factid, empid, oldstkid, matid, matName, matSpec, oldqty, newstkid, tranqty, compid) values
  ('03HK261205001', '2026-12-05 09:30:00', '03', '0001', '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 120, '03C3', 30, '01'),
  ('03HK261212001', '2026-12-12 14:10:00', '03', '0001', '03C3', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 30, '03C1', 8, '01')
on conflict do nothing;

-- The count, in the evening of the month's last day, lists the silos then on the books with their
-- ledger quantity up to it (the month's consumption is booked that day before it); cement and sand
-- were found off by a little.
insert into MM_StkChkH (Chkid, factid, ChkYYMM, Chkdate, chktype, empid, memo, compid) values
  ('03PD@PREVMONTH', '03', '@PREVMONTH', '@LASTDAY_PREVMONTH 20:00', '例行盘点', '0001', '月末盘点', '01')
on conflict do nothing;
insert into MM_StkChkB (Chkid, stkid, matid, matName, matSpec, accountqty, unit, chkempid, compid)
select '03PD@PREVMONTH', s.stkid, s.matid, s.matName, s.matSpec,
  coalesce((select sum(i.initqty) from MM_StkInit i where i.stkid = s.stkid and i.initStkdate < '@LASTDAY_PREVMONTH 20:00'), 0)
  + coalesce((select sum(b.factqty) from MM_IMPb b join MM_IMP a on a.IMPid = b.impid where a.chk = 'Y' and b.stkid = s.stkid and a.IMPdate < '@LASTDAY_PREVMONTH 20:00'), 0)
  - coalesce((select sum(b.BAKqty) from MM_BACKb b join MM_BACK a on a.BAKid = b.bakid where b.stkid = s.stkid and a.BakDate < '@LASTDAY_PREVMONTH 20:00'), 0)
  - coalesce((select sum(t.tranqty) from MM_StkChg t where t.oldstkid = s.stkid and t.ChgStkdate < '@LASTDAY_PREVMONTH 20:00'), 0)
  + coalesce((select sum(t.tranqty) from MM_StkChg t where t.newstkid = s.stkid and t.ChgStkdate < '@LASTDAY_PREVMONTH 20:00'), 0)
  - coalesce((select sum(u.UseQty) from MM_UsedB u join MM_Used a on a.Useid = u.Useid where u.stkid = s.stkid and a.Usedate < '@LASTDAY_PREVMONTH 20:00'), 0),
  s.unit, '0001', '01'
from MM_Stock s where s.factid = '03' and s.onoff = 'Y'
  and exists (select 1 from MM_StkInit i where i.stkid = s.stkid and i.initStkdate < '@LASTDAY_PREVMONTH 20:00')
on conflict do nothing;
update MM_StkChkB set
  Chkqty = accountqty + case stkid when '03C1' then -0.8 when '03S1' then 2.5 else 0 end,
  adqty = case stkid when '03C1' then -0.8 when '03S1' then 2.5 else 0 end
where Chkid = '03PD@PREVMONTH' and Chkqty is null;

-- A mix of plant 03 whose lines name the raw materials its silos hold.
insert into QS_BOM (compid, factid, formulaid, strength, slump, diameter, zzl, wcrate, phb, lb, memo, useing) values
  ('01', '03', 'C30-02', 'C30', '180±20', '5-25', 2427, 0.45, '1:2.11:2.91:0.46', '冬季', '原材料编码', '1')
on conflict do nothing;
insert into QS_BOMb (compid, factid, formulaid, matid, matType, matname, matSpec, qty) values
  ('01', '03', 'C30-02', 'C1', '水泥', '普通硅酸盐水泥', 'P.O 42.5', 290),
  ('01', '03', 'C30-02', 'F1', '粉煤灰', '粉煤灰', 'II级', 75),
  ('01', '03', 'C30-02', 'K', '矿粉', '矿粉', 'S95', 55),
  ('01', '03', 'C30-02', 'S1', '黄砂', '中砂', '中砂 2.3-3.0', 770),
  ('01', '03', 'C30-02', 'G1', '石子', '碎石', '5-25mm', 1060),
  ('01', '03', 'C30-02', 'AE01', '外加剂', '聚羧酸减水剂', 'PCA-1', 5.8),
  ('01', '03', 'C30-02', 'W1', '水', '水', '自来水', 172)
on conflict do nothing;

update MM_Stock set curqty =
  coalesce((select sum(i.initqty) from MM_StkInit i where i.stkid = MM_Stock.stkid), 0)
  + coalesce((select sum(b.factqty) from MM_IMPb b join MM_IMP a on a.IMPid = b.impid where a.chk = 'Y' and b.stkid = MM_Stock.stkid), 0)
  - coalesce((select sum(b.BAKqty) from MM_BACKb b where b.stkid = MM_Stock.stkid), 0)
  - coalesce((select sum(t.tranqty) from MM_StkChg t where t.oldstkid = MM_Stock.stkid), 0)
  + coalesce((select sum(t.tranqty) from MM_StkChg t where t.newstkid = MM_Stock.stkid), 0)
  + coalesce((select sum(c.adqty) from MM_StkChkB c where c.stkid = MM_Stock.stkid), 0)
  - coalesce((select sum(u.UseQty) from MM_UsedB u where u.stkid = MM_Stock.stkid), 0)
where factid = '03' and onoff = 'Y';

-- The plan for 3,000 m³ this month on that mix, its lines as MM_CalcMRP makes them.
insert into MM_Mrp (mrpID, mrpYYMM, factid, mrpShipQty, adShipQty, calcFormulaid, mrpempid, memo, compid) values
  ('03MR261216001', '202612', '03', 2860, 3000, 'C30-02', '0001', '十二月备料', '01')
on conflict do nothing;
insert into MM_Mrpb (mrpid, matid, matName, matSpec, mrpQty, unit, nowQty, wantQty)
select '03MR261216001', b.matid, b.matname, b.matSpec, 3 * b.qty, 'T',
  coalesce((select sum(s.curqty) from MM_Stock s where s.factid = '03' and s.onoff = 'Y' and s.matid = b.matid), 0),
  case when 3 * b.qty > coalesce((select sum(s.curqty) from MM_Stock s where s.factid = '03' and s.onoff = 'Y' and s.matid = b.matid), 0)
    then 3 * b.qty - coalesce((select sum(s.curqty) from MM_Stock s where s.factid = '03' and s.onoff = 'Y' and s.matid = b.matid), 0)
    else 0 end
from QS_BOMb b where b.factid = '03' and b.formulaid = 'C30-02'
on conflict do nothing;
