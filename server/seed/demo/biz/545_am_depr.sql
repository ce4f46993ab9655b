-- Demonstration depreciation runs of plant 01 for the last three months. The demo cards are taken
-- as posted in the month before the first run, so each run charges them one month (k 1 to 3) as
-- PAm_CalcDepreciation does; the cards then stand after three months and this month's run is
-- the user's. Nothing is written once plant 01 has a run.
update Am_Card set RecDate = '@FIRSTDAY_PREV4MONTH', WriteDate = '@FIRSTDAY_PREV4MONTH', DeprMothes = 3,
  DeprSum = case FACode when '010101001' then 2850.00 when '010101002' then 6000.00 when '010201001' then 5181.81 when '010202001' then 3420.00 end,
  FactValue = 120000 - case FACode when '010101001' then 2850.00 when '010101002' then 6000.00 when '010201001' then 5181.81 when '010202001' then 3420.00 end
where compid = '01' and FACode in ('010101001', '010101002', '010201001', '010202001') and coalesce(DeprMothes, 0) = 0
  and not exists (select 1 from Am_CalcDeprZd where compid = '01' and factid = '01');
insert into Am_CalcDeprZd (djbh, ddate, factid, compid, updid, updtime, pzhm)
select '01ZJ@PREV3MONTH01', '@LASTDAY_PREV3MONTH', '01', '01', '0001', '@LASTDAY_PREV3MONTH', null
where not exists (select 1 from Am_CalcDeprZd where compid = '01' and factid = '01');
insert into Am_CalcDeprZd (djbh, ddate, factid, compid, updid, updtime, pzhm)
select '01ZJ@PREV2MONTH01', '@LASTDAY_PREV2MONTH', '01', '01', '0001', '@LASTDAY_PREV2MONTH', null
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV3MONTH01')
  and (select count(*) from Am_CalcDeprZd where compid = '01' and factid = '01') = 1;
insert into Am_CalcDeprZd (djbh, ddate, factid, compid, updid, updtime, pzhm)
select '01ZJ@PREVMONTH01', '@LASTDAY_PREVMONTH', '01', '01', '0001', '@LASTDAY_PREVMONTH', null
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV2MONTH01')
  and (select count(*) from Am_CalcDeprZd where compid = '01' and factid = '01') = 2;
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREV3MONTH01', '010101001', '1', 120000.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', 10, 1, 950.00, 119050.00, 5, 950.00
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV3MONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREV3MONTH01' and facode = '010101001');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREV3MONTH01', '010101002', '3', 120000.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', 10, 1, 2000.00, 118000.00, 5, 2000.00
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV3MONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREV3MONTH01' and facode = '010101002');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREV3MONTH01', '010201001', '4', 120000.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', 10, 1, 1727.27, 118272.73, 5, 1727.27
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV3MONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREV3MONTH01' and facode = '010201001');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREV3MONTH01', '010202001', '2', 120000.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', null, 1, 1140.00, 118860.00, 5, 1140.00
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV3MONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREV3MONTH01' and facode = '010202001');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREV2MONTH01', '010101001', '1', 119050.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', 10, 2, 1900.00, 118100.00, 5, 950.00
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV2MONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREV2MONTH01' and facode = '010101001');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREV2MONTH01', '010101002', '3', 118000.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', 10, 2, 4000.00, 116000.00, 5, 2000.00
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV2MONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREV2MONTH01' and facode = '010101002');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREV2MONTH01', '010201001', '4', 118272.73, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', 10, 2, 3454.54, 116545.46, 5, 1727.27
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV2MONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREV2MONTH01' and facode = '010201001');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREV2MONTH01', '010202001', '2', 118860.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', null, 2, 2280.00, 117720.00, 5, 1140.00
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREV2MONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREV2MONTH01' and facode = '010202001');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREVMONTH01', '010101001', '1', 118100.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', 10, 3, 2850.00, 117150.00, 5, 950.00
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREVMONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREVMONTH01' and facode = '010101001');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREVMONTH01', '010101002', '3', 116000.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', 10, 3, 6000.00, 114000.00, 5, 2000.00
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREVMONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREVMONTH01' and facode = '010101002');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREVMONTH01', '010201001', '4', 116545.46, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', 10, 3, 5181.81, 114818.19, 5, 1727.27
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREVMONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREVMONTH01' and facode = '010201001');
insert into Am_CalcDeprMx (djbh, facode, zjff, zcjz, Rzrq, jtrq, synx, ytzjys, ljzje, jthjz, zcczl, yzje)
select '01ZJ@PREVMONTH01', '010202001', '2', 117720.00, '@FIRSTDAY_PREV4MONTH', '@FIRSTDAY_PREV3MONTH', null, 3, 3420.00, 116580.00, 5, 1140.00
where exists (select 1 from Am_CalcDeprZd where djbh = '01ZJ@PREVMONTH01')
  and not exists (select 1 from Am_CalcDeprMx where djbh = '01ZJ@PREVMONTH01' and facode = '010202001');
