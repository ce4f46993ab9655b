-- Plant 03's routine month settlements of the last two months, cement C1 and sand S1 (its only
-- materials on the books then, 805_mm_books.sql), each month opening from the one before, both
-- computed: the lines are what MM_MonthCalc makes of those months. The earlier month is open, so
-- its lines can be corrected; the last month is closed (210_sys_closeaccount.sql), so its lines
-- refuse.
insert into MM_Calc (calcid, calcyymm, Calcdate, factid, CalcType, empid, memo, compid, calcdone) values
  ('03JS@PREV2MONTH01', '@PREV2MONTH', '@LASTDAY_PREV2MONTH 22:00', '03', '例行结算', '0001', '月结', '01',
   '@LASTDAY_PREV2MONTH 22:00'),
  ('03JS@PREVMONTH01', '@PREVMONTH', '@LASTDAY_PREVMONTH 22:00', '03', '例行结算', '0001', '月结', '01',
   '@LASTDAY_PREVMONTH 22:00')
on conflict do nothing;
insert into MM_Calcb (calcid, matid, matname, matspec, lastqty, lastprice, lastcost, inqty, inprice, incost,
  useqty, useprice, usecost, nowqty, nowprice, nowcost)
select '03JS@PREV2MONTH01', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 100, 410, 41000, 300, 420, 126000,
  280, 417.5, 116900, 120, 417.5, 50100
where not exists (select 1 from MM_Calcb where calcid = '03JS@PREV2MONTH01')
union all
select '03JS@PREV2MONTH01', 'S1', '中砂', '中砂 2.3-3.0', 800, 90, 72000, 1500, 96, 144000,
  1450, 93.9130, 136173.91, 850, 93.9130, 79826.09
where not exists (select 1 from MM_Calcb where calcid = '03JS@PREV2MONTH01')
union all
select '03JS@PREVMONTH01', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 120, 417.5, 50100, 200, 422, 84400,
  200, 420.3125, 84062.50, 120, 420.3125, 50437.50
where not exists (select 1 from MM_Calcb where calcid = '03JS@PREVMONTH01')
union all
select '03JS@PREVMONTH01', 'S1', '中砂', '中砂 2.3-3.0', 850, 93.9130, 79826.09, 1200, 95, 114000,
  1200, 94.5493, 113459.17, 850, 94.5493, 80366.92
where not exists (select 1 from MM_Calcb where calcid = '03JS@PREVMONTH01');

-- A routine settlement leaves the closing price on the plant's silos of the material.
update MM_Stock set curPrice = (select c.nowprice from MM_Calcb c where c.calcid = '03JS@PREVMONTH01' and c.matid = MM_Stock.matid)
where factid = '03' and matid in (select matid from MM_Calcb where calcid = '03JS@PREVMONTH01');
