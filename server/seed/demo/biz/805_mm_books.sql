-- Plant 03's cement and sand books of the two months before this one, which its stored month
-- settlements (854_mm_calc.sql) sum up: the orders, the truck intakes of cement and the ship intakes
-- of sand at their orders' prices, and each month's consumption booked by hand on its last day.
-- The last month's count (810_mm_stock.sql) then finds cement 0.8 t short and sand 2.5 t over.
insert into MM_BuyApply (Buyid, Buydate, factid, deptid, BuyEmpid, Buytype, DeliverType, Unit, TaxType, vendid, matid, matName, matSpec, PreRecdate, buyQty, matPrice, tranPrice, buyMatCost, buyTranCost, recQty, recMatCost, recTranCost, chk, closed, memo, compid) values
  ('03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '@FIRSTDAY_PREV2MONTH', '03', '01', 'E001', '01', '01', '01', '01', '01G0001', 'C1', '普通硅酸盐水泥', 'P.O 42.5', '@FIRSTDAY_PREV2MONTH+3', 300, 401.4, 18.6, 120420.00, 5580.00, 300, 120420.00, 5580.00, 1, 1, '', '01'),
  ('03CG' || substr('@PREV2MONTH', 3, 4) || '01002', '@FIRSTDAY_PREV2MONTH', '03', '01', 'E001', '01', '02', '01', '01', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', '@FIRSTDAY_PREV2MONTH+6', 1500, 84, 12, 126000.00, 18000.00, 1500, 126000.00, 18000.00, 1, 1, '', '01'),
  ('03CG' || substr('@PREVMONTH', 3, 4) || '01001', '@FIRSTDAY_PREVMONTH', '03', '01', 'E001', '01', '01', '01', '01', '01G0001', 'C1', '普通硅酸盐水泥', 'P.O 42.5', '@FIRSTDAY_PREVMONTH+4', 200, 403.4, 18.6, 80680.00, 3720.00, 200, 80680.00, 3720.00, 1, 1, '', '01'),
  ('03CG' || substr('@PREVMONTH', 3, 4) || '01002', '@FIRSTDAY_PREVMONTH', '03', '01', 'E001', '01', '02', '01', '01', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', '@FIRSTDAY_PREVMONTH+8', 1200, 83, 12, 99600.00, 14400.00, 1200, 99600.00, 14400.00, 1, 1, '', '01')
on conflict do nothing;

insert into MM_IMP (IMPid, IMPdate, IMPtype, DeliverType, unit, factid, IMPEmpid, vendid, matid, matName, matSpec, chk, memo, compid) values
  ('03JH' || substr('@PREV2MONTH', 3, 4) || '05001', '@FIRSTDAY_PREV2MONTH+4', '01', '01', 'T', '03', '0001', '01G0001', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 'Y', '', '01'),
  ('03JH' || substr('@PREV2MONTH', 3, 4) || '18001', '@FIRSTDAY_PREV2MONTH+17', '01', '01', 'T', '03', '0001', '01G0001', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 'Y', '', '01'),
  ('03CY' || substr('@PREV2MONTH', 3, 4) || '08001', '@FIRSTDAY_PREV2MONTH+7', '02', '02', 'T', '03', '0001', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', 'Y', '', '01'),
  ('03CY' || substr('@PREV2MONTH', 3, 4) || '21001', '@FIRSTDAY_PREV2MONTH+20', '02', '02', 'T', '03', '0001', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', 'Y', '', '01'),
  ('03JH' || substr('@PREVMONTH', 3, 4) || '06001', '@FIRSTDAY_PREVMONTH+5', '01', '01', 'T', '03', '0001', '01G0001', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 'Y', '', '01'),
  ('03JH' || substr('@PREVMONTH', 3, 4) || '19001', '@FIRSTDAY_PREVMONTH+18', '01', '01', 'T', '03', '0001', '01G0001', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 'Y', '', '01'),
  ('03CY' || substr('@PREVMONTH', 3, 4) || '10001', '@FIRSTDAY_PREVMONTH+9', '02', '02', 'T', '03', '0001', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', 'Y', '', '01'),
  ('03CY' || substr('@PREVMONTH', 3, 4) || '24001', '@FIRSTDAY_PREVMONTH+23', '02', '02', 'T', '03', '0001', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', 'Y', '', '01')
on conflict do nothing;

-- One statement a line (a union would leave its date texts untyped), each written once.
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREV2MONTH', 3, 4) || '05001', '03C1', 48.48, 15.06, 0, 33.42, '浙A2C118', '01G0001', 'QS05-01', 33.42, '@FIRSTDAY_PREV2MONTH+4 08:10', '@FIRSTDAY_PREV2MONTH+4 08:24', '03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREV2MONTH', 3, 4) || '05001' and VendShipid = 'QS05-01');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREV2MONTH', 3, 4) || '05001', '03C1', 48.36, 15.18, 0, 33.18, '浙A5C306', '01G0001', 'QS05-02', 33.18, '@FIRSTDAY_PREV2MONTH+4 09:10', '@FIRSTDAY_PREV2MONTH+4 09:24', '03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREV2MONTH', 3, 4) || '05001' and VendShipid = 'QS05-02');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREV2MONTH', 3, 4) || '05001', '03C1', 48.86, 15.30, 0, 33.56, '浙A7C421', '01G0001', 'QS05-03', 33.56, '@FIRSTDAY_PREV2MONTH+4 10:10', '@FIRSTDAY_PREV2MONTH+4 10:24', '03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREV2MONTH', 3, 4) || '05001' and VendShipid = 'QS05-03');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREV2MONTH', 3, 4) || '05001', '03C1', 48.36, 15.06, 0, 33.30, '浙A2C118', '01G0001', 'QS05-04', 33.30, '@FIRSTDAY_PREV2MONTH+4 11:10', '@FIRSTDAY_PREV2MONTH+4 11:24', '03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREV2MONTH', 3, 4) || '05001' and VendShipid = 'QS05-04');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREV2MONTH', 3, 4) || '05001', '03C1', 48.30, 15.18, 0, 33.12, '浙A5C306', '01G0001', 'QS05-05', 33.12, '@FIRSTDAY_PREV2MONTH+4 12:10', '@FIRSTDAY_PREV2MONTH+4 12:24', '03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREV2MONTH', 3, 4) || '05001' and VendShipid = 'QS05-05');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREV2MONTH', 3, 4) || '18001', '03C1', 48.54, 15.06, 0, 33.48, '浙A2C118', '01G0001', 'QS18-01', 33.48, '@FIRSTDAY_PREV2MONTH+17 08:10', '@FIRSTDAY_PREV2MONTH+17 08:24', '03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREV2MONTH', 3, 4) || '18001' and VendShipid = 'QS18-01');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREV2MONTH', 3, 4) || '18001', '03C1', 48.44, 15.18, 0, 33.26, '浙A5C306', '01G0001', 'QS18-02', 33.26, '@FIRSTDAY_PREV2MONTH+17 09:10', '@FIRSTDAY_PREV2MONTH+17 09:24', '03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREV2MONTH', 3, 4) || '18001' and VendShipid = 'QS18-02');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREV2MONTH', 3, 4) || '18001', '03C1', 48.80, 15.30, 0, 33.50, '浙A7C421', '01G0001', 'QS18-03', 33.50, '@FIRSTDAY_PREV2MONTH+17 10:10', '@FIRSTDAY_PREV2MONTH+17 10:24', '03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREV2MONTH', 3, 4) || '18001' and VendShipid = 'QS18-03');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREV2MONTH', 3, 4) || '18001', '03C1', 48.24, 15.06, 0, 33.18, '浙A2C118', '01G0001', 'QS18-04', 33.18, '@FIRSTDAY_PREV2MONTH+17 11:10', '@FIRSTDAY_PREV2MONTH+17 11:24', '03CG' || substr('@PREV2MONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREV2MONTH', 3, 4) || '18001' and VendShipid = 'QS18-04');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREVMONTH', 3, 4) || '06001', '03C1', 48.42, 15.06, 0, 33.36, '浙A2C118', '01G0001', 'QS06-01', 33.36, '@FIRSTDAY_PREVMONTH+5 09:10', '@FIRSTDAY_PREVMONTH+5 09:24', '03CG' || substr('@PREVMONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREVMONTH', 3, 4) || '06001' and VendShipid = 'QS06-01');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREVMONTH', 3, 4) || '06001', '03C1', 48.40, 15.18, 0, 33.22, '浙A5C306', '01G0001', 'QS06-02', 33.22, '@FIRSTDAY_PREVMONTH+5 10:10', '@FIRSTDAY_PREVMONTH+5 10:24', '03CG' || substr('@PREVMONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREVMONTH', 3, 4) || '06001' and VendShipid = 'QS06-02');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREVMONTH', 3, 4) || '06001', '03C1', 48.78, 15.30, 0, 33.48, '浙A7C421', '01G0001', 'QS06-03', 33.48, '@FIRSTDAY_PREVMONTH+5 11:10', '@FIRSTDAY_PREVMONTH+5 11:24', '03CG' || substr('@PREVMONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREVMONTH', 3, 4) || '06001' and VendShipid = 'QS06-03');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREVMONTH', 3, 4) || '19001', '03C1', 48.36, 15.06, 0, 33.30, '浙A2C118', '01G0001', 'QS19-01', 33.30, '@FIRSTDAY_PREVMONTH+18 09:10', '@FIRSTDAY_PREVMONTH+18 09:24', '03CG' || substr('@PREVMONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREVMONTH', 3, 4) || '19001' and VendShipid = 'QS19-01');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREVMONTH', 3, 4) || '19001', '03C1', 48.32, 15.18, 0, 33.14, '浙A5C306', '01G0001', 'QS19-02', 33.14, '@FIRSTDAY_PREVMONTH+18 10:10', '@FIRSTDAY_PREVMONTH+18 10:24', '03CG' || substr('@PREVMONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREVMONTH', 3, 4) || '19001' and VendShipid = 'QS19-02');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH' || substr('@PREVMONTH', 3, 4) || '19001', '03C1', 48.80, 15.30, 0, 33.50, '浙A7C421', '01G0001', 'QS19-03', 33.50, '@FIRSTDAY_PREVMONTH+18 11:10', '@FIRSTDAY_PREVMONTH+18 11:24', '03CG' || substr('@PREVMONTH', 3, 4) || '01001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH' || substr('@PREVMONTH', 3, 4) || '19001' and VendShipid = 'QS19-03');

insert into MM_IMPb (impid, stkid, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, inBoatL1, inBoatL2, inBoatR1, inBoatR2, outBoatL1, outBoatL2, outBoatR1, outBoatR2, priorId, compid)
select '03CY' || substr('@PREV2MONTH', 3, 4) || '08001', '03S1', 0.975, 780.00, '河口7号', '01G0002', 'HKC08-01', 800, '@FIRSTDAY_PREV2MONTH+7 06:30', '@FIRSTDAY_PREV2MONTH+7 12:15', 1.82, 2.12, 1.84, 2.14, 0.62, 0.80, 0.60, 0.78, '03CG' || substr('@PREV2MONTH', 3, 4) || '01002', '01'
where not exists (select 1 from MM_IMPb where impid = '03CY' || substr('@PREV2MONTH', 3, 4) || '08001');
insert into MM_IMPb (impid, stkid, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, inBoatL1, inBoatL2, inBoatR1, inBoatR2, outBoatL1, outBoatL2, outBoatR1, outBoatR2, priorId, compid)
select '03CY' || substr('@PREV2MONTH', 3, 4) || '21001', '03S1', 0.96, 720.00, '河口12号', '01G0002', 'HKC21-01', 750, '@FIRSTDAY_PREV2MONTH+20 06:30', '@FIRSTDAY_PREV2MONTH+20 12:15', 1.82, 2.12, 1.84, 2.14, 0.62, 0.80, 0.60, 0.78, '03CG' || substr('@PREV2MONTH', 3, 4) || '01002', '01'
where not exists (select 1 from MM_IMPb where impid = '03CY' || substr('@PREV2MONTH', 3, 4) || '21001');
insert into MM_IMPb (impid, stkid, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, inBoatL1, inBoatL2, inBoatR1, inBoatR2, outBoatL1, outBoatL2, outBoatR1, outBoatR2, priorId, compid)
select '03CY' || substr('@PREVMONTH', 3, 4) || '10001', '03S1', 0.975, 624.00, '河口7号', '01G0002', 'HKC10-01', 640, '@FIRSTDAY_PREVMONTH+9 06:30', '@FIRSTDAY_PREVMONTH+9 12:15', 1.82, 2.12, 1.84, 2.14, 0.62, 0.80, 0.60, 0.78, '03CG' || substr('@PREVMONTH', 3, 4) || '01002', '01'
where not exists (select 1 from MM_IMPb where impid = '03CY' || substr('@PREVMONTH', 3, 4) || '10001');
insert into MM_IMPb (impid, stkid, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, inBoatL1, inBoatL2, inBoatR1, inBoatR2, outBoatL1, outBoatL2, outBoatR1, outBoatR2, priorId, compid)
select '03CY' || substr('@PREVMONTH', 3, 4) || '24001', '03S1', 0.96, 576.00, '河口12号', '01G0002', 'HKC24-01', 600, '@FIRSTDAY_PREVMONTH+23 06:30', '@FIRSTDAY_PREVMONTH+23 12:15', 1.82, 2.12, 1.84, 2.14, 0.62, 0.80, 0.60, 0.78, '03CG' || substr('@PREVMONTH', 3, 4) || '01002', '01'
where not exists (select 1 from MM_IMPb where impid = '03CY' || substr('@PREVMONTH', 3, 4) || '24001');

insert into MM_Used (Useid, Usedate, Factid, Empid, chk, memo, compid) values
  ('03HYD' || substr('@PREV2MONTH', 3, 4), '@LASTDAY_PREV2MONTH 18:00', '03', '0001', 'Y', '本月耗用汇总', '01'),
  ('03HYD' || substr('@PREVMONTH', 3, 4), '@LASTDAY_PREVMONTH 18:00', '03', '0001', 'Y', '本月耗用汇总', '01')
on conflict do nothing;
insert into MM_UsedB (Useid, stkid, matid, matName, matSpec, CurrentQty, StdQty, UseQty, wcsl, cType, compid)
select '03HYD' || substr('@PREV2MONTH', 3, 4), '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, 0, 280, 280, '手动补入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD' || substr('@PREV2MONTH', 3, 4))
union all select '03HYD' || substr('@PREV2MONTH', 3, 4), '03S1', 'S1', '中砂', '中砂 2.3-3.0', 0, 0, 1450, 1450, '手动补入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD' || substr('@PREV2MONTH', 3, 4))
union all select '03HYD' || substr('@PREVMONTH', 3, 4), '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, 0, 199.2, 199.2, '手动补入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD' || substr('@PREVMONTH', 3, 4))
union all select '03HYD' || substr('@PREVMONTH', 3, 4), '03S1', 'S1', '中砂', '中砂 2.3-3.0', 0, 0, 1202.5, 1202.5, '手动补入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD' || substr('@PREVMONTH', 3, 4));
