-- A day of truck intake of sand at plant 03 (six trucks in two documents, the first confirmed),
-- a confirmed ship intake of sand, and two test requests. The confirmed lines name the open sand
-- order; its received totals and the sand silo's book quantity count them.
insert into MM_IMP (IMPid, IMPdate, IMPtype, DeliverType, unit, factid, IMPEmpid, vendid, matid, matName, matSpec, chk, memo, compid) values
  ('03JH261215001', '2026-12-15 00:00:00', '01', '01', 'T', '03', '0001', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', 'Y', '', '01'),
  ('03JH261215002', '2026-12-15 00:00:00', '01', '01', 'T', '03', '0001', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', 'N', '下午班', '01'),
  ('03CY261214001', '2026-12-14 00:00:00', '02', '02', 'T', '03', '0001', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', 'Y', '', '01')
on conflict do nothing;

-- A line has no key of its own: it goes in once, found again by its document and delivery note.
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH261215001', '03S1', 45.20, 15.10, 0, 30.10, '浙A3K512', '01G0002', 'HK1215-01', 30, '2026-12-15 07:42:10', '2026-12-15 07:55:31', '03CG261201001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH261215001' and VendShipid = 'HK1215-01');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH261215001', '03S1', 46.80, 15.30, 0, 31.50, '浙A6T208', '01G0002', 'HK1215-02', 31.5, '2026-12-15 08:20:45', '2026-12-15 08:33:02', '03CG261201001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH261215001' and VendShipid = 'HK1215-02');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH261215001', '03S1', 44.90, 14.80, 0, 30.10, '浙A3K512', '01G0002', 'HK1215-03', 30, '2026-12-15 10:05:12', '2026-12-15 10:16:40', '03CG261201001', '01'
where not exists (select 1 from MM_IMPb where impid = '03JH261215001' and VendShipid = 'HK1215-03');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH261215002', '03S1', 45.60, 15.20, 0, 30.40, '浙A6T208', '01G0002', 'HK1215-04', 30.5, '2026-12-15 13:12:09', '2026-12-15 13:24:55', null, '01'
where not exists (select 1 from MM_IMPb where impid = '03JH261215002' and VendShipid = 'HK1215-04');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH261215002', '03S1', 47.10, 15.40, 0, 31.70, '浙A9P731', '01G0002', 'HK1215-05', 32, '2026-12-15 14:40:30', '2026-12-15 14:52:18', null, '01'
where not exists (select 1 from MM_IMPb where impid = '03JH261215002' and VendShipid = 'HK1215-05');
insert into MM_IMPb (impid, stkid, recqty, CarQty, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, priorId, compid)
select '03JH261215002', '03S1', 45.00, 15.00, 0, 30.00, '浙A3K512', '01G0002', 'HK1215-06', 30, '2026-12-15 16:02:44', '2026-12-15 16:13:07', null, '01'
where not exists (select 1 from MM_IMPb where impid = '03JH261215002' and VendShipid = 'HK1215-06');

-- A line has no key of its own: it goes in once, found again by its document and delivery note.
insert into MM_IMPb (impid, stkid, discount, factqty, ShipCarID, ShipVendid, VendShipid, ShipQty, inTime, outTime, inBoatL1, inBoatL2, inBoatR1, inBoatR2, outBoatL1, outBoatL2, outBoatR1, outBoatR2, priorId, compid)
select '03CY261214001', '03S1', 0.98, 196.00, '河口12号', '01G0002', 'HKC1214-01', 200, '2026-12-14 06:30:00', '2026-12-14 11:45:00', 1.80, 2.10, 1.82, 2.12, 0.62, 0.80, 0.60, 0.78, '03CG261201001', '01'
where not exists (select 1 from MM_IMPb where impid = '03CY261214001' and VendShipid = 'HKC1214-01');

-- The order's received totals and the silo's book quantity, from the confirmed lines.
update MM_BuyApply set recQty = 287.70, recMatCost = 27331.50, recTranCost = 3452.40 where Buyid = '03CG261201001';
update MM_Stock set curqty = (select coalesce(sum(initqty), 0) from MM_StkInit where stkid = '03S1')
  + (select coalesce(sum(b.factqty), 0) from MM_IMPb b join MM_IMP a on a.IMPid = b.impid where a.chk = 'Y' and b.stkid = '03S1')
  - (select coalesce(sum(u.UseQty), 0) from MM_UsedB u where u.stkid = '03S1')
  where stkid = '03S1';

insert into QS_SYWTD (WTBH, WTRQ, IMPORTID, matID, matName, matSpec, Vendid, WTCS, WTR, FACTID, compid) values
  ('03WT261214001', '2026-12-14 00:00:00', '03CY261214001', 'S1', '中砂', '中砂 2.3-3.0', '01G0002', '河口砂石', '0001', '03', '01'),
  ('03WT261215001', '2026-12-15 00:00:00', '03JH261215001', 'S1', '中砂', '中砂 2.3-3.0', '01G0002', '河口砂石', '0001', '03', '01')
on conflict do nothing;
