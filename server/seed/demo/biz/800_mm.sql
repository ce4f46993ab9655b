-- Raw materials under the codes the batching plants record, with water; the suppliers' products.
insert into MM_Material (matid, matname, matspec, matType, imunit, useing, compid) values
  ('C1', '普通硅酸盐水泥', 'P.O 42.5', '水泥', 'T', '1', '01'),
  ('C2', '矿渣硅酸盐水泥', 'P.S 32.5', '水泥', 'T', '1', '01'),
  ('F1', '粉煤灰', 'II级', '粉煤灰', 'T', '1', '01'),
  ('K', '矿粉', 'S95', '矿粉', 'T', '1', '01'),
  ('S1', '中砂', '中砂 2.3-3.0', '黄砂', 'T', '1', '01'),
  ('S2', '细砂', '细砂 1.6-2.2', '黄砂', 'T', '1', '01'),
  ('G1', '碎石', '5-25mm', '石子', 'T', '1', '01'),
  ('G2', '碎石', '5-16mm', '石子', 'T', '1', '01'),
  ('AE01', '聚羧酸减水剂', 'PCA-1', '外加剂', 'T', '1', '01'),
  ('W1', '水', '自来水', '水', 'T', '1', '01')
on conflict do nothing;

insert into SCM_Supplyer_product (vendid, matid, matname, matSpec, AREA, compid) values
  ('01G0001', 'C1', '普通硅酸盐水泥', 'P.O 42.5', '青山', '01'),
  ('01G0001', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', '青山', '01'),
  ('01G0001', 'F1', '粉煤灰', 'II级', '青山', '01'),
  ('01G0001', 'K', '矿粉', 'S95', '青山', '01'),
  ('01G0002', 'S1', '中砂', '中砂 2.3-3.0', '河口', '01'),
  ('01G0002', 'S2', '细砂', '细砂 1.6-2.2', '河口', '01'),
  ('01G0002', 'G1', '碎石', '5-25mm', '河口', '01'),
  ('01G0002', 'G2', '碎石', '5-16mm', '河口', '01'),
  ('01G0003', 'AE01', '聚羧酸减水剂', 'PCA-1', '长兴', '01')
on conflict do nothing;

-- The silos of the two branch plants; curqty is their book quantity, summed again from their
-- movements once those are in (810_mm_stock.sql, 855_mm_used.sql).
insert into MM_Stock (stkid, factid, stkname, matid, matName, matSpec, unit, minqty, maxqty, curqty, curPrice, onoff, compid) values
  ('03C1', '03', '一分厂1#水泥仓', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 'T', 20, 300, 100, 410, 'Y', '01'),
  ('03C2', '03', '一分厂2#水泥仓', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', 'T', 20, 300, 80, 380, 'Y', '01'),
  ('03F1', '03', '一分厂粉煤灰仓', 'F1', '粉煤灰', 'II级', 'T', 10, 200, 60, 160, 'Y', '01'),
  ('03K', '03', '一分厂矿粉仓', 'K', '矿粉', 'S95', 'T', 10, 200, 70, 230, 'Y', '01'),
  ('03S1', '03', '一分厂中砂堆场', 'S1', '中砂', '中砂 2.3-3.0', 'T', 100, 2000, 800, 90, 'Y', '01'),
  ('03G1', '03', '一分厂碎石堆场', 'G1', '碎石', '5-25mm', 'T', 100, 2000, 1200, 88, 'Y', '01'),
  ('03AE01', '03', '一分厂外加剂罐', 'AE01', '聚羧酸减水剂', 'PCA-1', 'T', 2, 30, 12.5, 2600, 'Y', '01'),
  ('03W1', '03', '一分厂水池', 'W1', '水', '自来水', 'T', 0, 500, 300, 4.5, 'Y', '01'),
  ('04C1', '04', '二分厂1#水泥仓', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 'T', 20, 300, 150, 425, 'Y', '01'),
  ('04F1', '04', '二分厂粉煤灰仓', 'F1', '粉煤灰', 'II级', 'T', 10, 200, 45, 165, 'Y', '01'),
  ('04S2', '04', '二分厂细砂堆场', 'S2', '细砂', '细砂 1.6-2.2', 'T', 100, 2000, 640, 90, 'Y', '01'),
  ('04G2', '04', '二分厂碎石堆场', 'G2', '碎石', '5-16mm', 'T', 100, 2000, 980, 92, 'Y', '01'),
  ('04K', '04', '二分厂矿粉仓', 'K', '矿粉', 'S95', 'T', 10, 200, null, null, 'N', '01')
on conflict do nothing;

-- Opening stock: plant 03 took its cement and sand onto the books the month before last (settled
-- every month since) and its other silos at the start of this month; plant 04 opened last month.
insert into MM_StkInit (initstkid, factid, stkid, matid, matName, matSpec, initqty, initStkdate, initprice, empid, compid) values
  ('03QC' || substr('@PREV2MONTH', 3, 4) || '01001', '03', '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 100, '@FIRSTDAY_PREV2MONTH 08:00', 410, 'E001', '01'),
  ('03QC' || substr('@PREV2MONTH', 3, 4) || '01002', '03', '03S1', 'S1', '中砂', '中砂 2.3-3.0', 800, '@FIRSTDAY_PREV2MONTH 08:00', 90, 'E001', '01'),
  ('03QC' || substr('@THISMONTH', 3, 4) || '01001', '03', '03C2', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', 80, '@FIRSTDAY_THISMONTH 08:00', 380, 'E001', '01'),
  ('03QC' || substr('@THISMONTH', 3, 4) || '01002', '03', '03F1', 'F1', '粉煤灰', 'II级', 60, '@FIRSTDAY_THISMONTH 08:00', 160, 'E001', '01'),
  ('03QC' || substr('@THISMONTH', 3, 4) || '01003', '03', '03K', 'K', '矿粉', 'S95', 70, '@FIRSTDAY_THISMONTH 08:00', 230, 'E001', '01'),
  ('03QC' || substr('@THISMONTH', 3, 4) || '01004', '03', '03G1', 'G1', '碎石', '5-25mm', 1200, '@FIRSTDAY_THISMONTH 08:00', 88, 'E001', '01'),
  ('03QC' || substr('@THISMONTH', 3, 4) || '01005', '03', '03AE01', 'AE01', '聚羧酸减水剂', 'PCA-1', 12.5, '@FIRSTDAY_THISMONTH 08:00', 2600, 'E001', '01'),
  ('03QC' || substr('@THISMONTH', 3, 4) || '01006', '03', '03W1', 'W1', '水', '自来水', 300, '@FIRSTDAY_THISMONTH 08:00', 4.5, 'E001', '01'),
  ('04QC261101001', '04', '04C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 150, '2026-11-01 08:00:00', 425, 'E002', '01'),
  ('04QC261101002', '04', '04F1', 'F1', '粉煤灰', 'II级', 45, '2026-11-01 08:00:00', 165, 'E002', '01'),
  ('04QC261101003', '04', '04S2', 'S2', '细砂', '细砂 1.6-2.2', 640, '2026-11-01 08:00:00', 90, 'E002', '01'),
  ('04QC261101004', '04', '04G2', 'G2', '碎石', '5-16mm', 980, '2026-11-01 08:00:00', 92, 'E002', '01')
on conflict do nothing;

insert into MM_pond (FactID, pondname, port, rate, parity, begbit, endbit, inputmode, bits, flag, seq, compid) values
  ('03', '一分厂地磅', '1', '9600', 'N', '8', '1', 'Text', '8', '=', '正', '01'),
  ('04', '二分厂地磅', '1', '9600', 'N', '8', '1', 'Text', '8', '=', '正', '01')
on conflict do nothing;

-- What the two plants' batching systems call each material.
insert into MM_BanJiSPC (factid, fpzgg, matid, compid) values
  ('03', '水泥1', 'C1', '01'), ('03', '水泥2', 'C2', '01'), ('03', '粉煤灰', 'F1', '01'),
  ('03', '矿粉', 'K', '01'), ('03', '砂1', 'S1', '01'), ('03', '石1', 'G1', '01'),
  ('03', '外加剂1', 'AE01', '01'), ('03', '水', 'W1', '01'),
  ('04', '水泥', 'C1', '01'), ('04', '粉煤灰', 'F1', '01'), ('04', '矿粉', 'K', '01'),
  ('04', '细砂', 'S2', '01'), ('04', '小石', 'G2', '01'), ('04', '水', 'W1', '01')
on conflict do nothing;

-- Purchase orders: open, approved, and approved and closed.
insert into MM_BuyApply (Buyid, Buydate, factid, deptid, BuyEmpid, Buytype, DeliverType, Unit, TaxType, vendid, matid, matName, matSpec, PreRecdate, buyQty, matPrice, tranPrice, buyMatCost, buyTranCost, chk, closed, memo, compid) values
  ('03CG261120001', '2026-11-20 00:00:00', '03', '01', 'E001', '01', '01', '01', '01', '01G0001', 'C1', '普通硅酸盐水泥', 'P.O 42.5', '2026-11-25 00:00:00', 500, 420, 18.6, 210000.00, 9300.00, 1, 1, '', '01'),
  ('03CG261201001', '2026-12-01 00:00:00', '03', '01', 'E001', '01', '01', '01', '01', '01G0002', 'S1', '中砂', '中砂 2.3-3.0', '2026-12-05 00:00:00', 2000, 95, 12, 190000.00, 24000.00, 1, 0, '', '01'),
  ('03CG261210001', '2026-12-10 00:00:00', '03', '01', 'E001', '02', '02', '01', '02', '01G0003', 'AE01', '聚羧酸减水剂', 'PCA-1', '2026-12-12 00:00:00', 35.5, 420, 18.6, 14910.00, 660.30, 0, 0, '紧急', '01'),
  ('04CG261205001', '2026-12-05 00:00:00', '04', '01', 'E002', '01', '01', '01', '01', '01G0001', 'F1', '粉煤灰', 'II级', '2026-12-08 00:00:00', 300, 165, 15, 49500.00, 4500.00, 1, 0, '', '01')
on conflict do nothing;
