-- Purchasing of the demonstration: the audited inquiry 01XJ002 with three vendors' offers per
-- line, whose chosen offers made the order 01CG001 (audited, its first line part received by the
-- audited receipt 01JH002); the audited order 01CG002, received in full by the audited receipt
-- 01JH003 and so closed; both receipts with their batches, booked into the stock ledger.
insert into pub_BaseData (idnum, ctype, code, codename, prop1, compid) values
  (52701, '扣税类别设置', '01', '应税', '17%', '01'),
  (52702, '扣税类别设置', '02', '免税', '', '01'),
  (52703, '采购类型设置', '01', '常规采购', '', '01'),
  (52704, '采购类型设置', '02', '紧急采购', '', '01')
on conflict do nothing;

insert into Dm_QGXunJiaDanZd (djbh, xjrq, xjry, zdrq, shry, shrq, shjg, bzxx, compid, updid, updtime) values
  ('01XJ002', getdate(), '0001', getdate(), '0001', getdate(), '1', '五金备件比价', '01', '0001', getdate())
on conflict do nothing;
insert into Dm_QGXunJiaDanMx (djbh, itemid, factid, whid, storeid, matid, unitid, cgqty, qgqty, kcqty, kyqty,
  csbma, pricea, jhrqa, chka, csbmb, priceb, jhrqb, chkb, csbmc, pricec, jhrqc, chkc, qgbm, cgdh) values
  ('01XJ002', 1, '01', 'W0101', '', 'WJ01003', 'PCS', 100, 100, 0, 0,
   '01G0004', 0.8, getdate(), '1', '01G0007', 0.85, getdate(), '0', '01G0005', 0.9, getdate(), '0', '03', '01CG001'),
  ('01XJ002', 2, '01', 'W0101', '', 'WJ02001', 'PCS', 50, 50, 0, 0,
   '01G0004', 0.3, getdate(), '1', '01G0007', 0.28, getdate(), '0', '01G0005', 0.32, getdate(), '0', '03', '01CG001')
on conflict do nothing;

insert into Dm_PurchaseZd (purid, pudate, factid, deptid, sybm, cgry, csbm, jhrq, kslb, cglb, jhfs, jyfs, jybb,
  lydh, ordid, shry, shrq, shjg, jaf, bzxx, compid, updid, updtime) values
  ('01CG001', getdate(), '01', '01', '03', 'E001', '01G0004', getdate(), '01', '01', '01', '02', 'RMB',
   '01XJ002', '', '0001', getdate(), '1', '0', '', '01', '0001', getdate()),
  ('01CG002', getdate(), '01', '01', '05', 'E001', '01G0004', getdate(), '01', '01', '01', '02', 'RMB',
   '', '', '0001', getdate(), '1', '1', '扳手补货', '01', '0001', getdate())
on conflict do nothing;
insert into Dm_PurchaseMx (purid, itemid, factid, whid, storeid, matid, unitid, cgqty, price, amt, jhrq, yjsl,
  zkbl, ksje, qgbm, xjdh, xjxc) values
  ('01CG001', 1, '01', 'W0101', '', 'WJ01003', 'PCS', 100, 0.8, 80, getdate(), 60, 0, 0, '03', '01XJ002', 1),
  ('01CG001', 2, '01', 'W0101', '', 'WJ02001', 'PCS', 50, 0.3, 15, getdate(), 0, 0, 0, '03', '01XJ002', 2),
  ('01CG002', 1, '01', 'W0101', '', 'WJ03001', 'PCS', 20, 25, 500, getdate(), 20, 0, 0, '05', '', null)
on conflict do nothing;

insert into Dm_JinHuoDanZd (jhdh, jhrq, zzrq, factid, jhph, csbm, jhbm, ordid, jhry, shry, shrq, shjg, compid, updid, updtime) values
  ('01JH002', getdate(), getdate(), '01', '', '01G0004', '03', 'DEMO', 'E001', '0001', getdate(), '1', '01', '0001', getdate()),
  ('01JH003', getdate(), getdate(), '01', '', '01G0004', '05', 'DEMO', 'E001', '0001', getdate(), '1', '01', '0001', getdate())
on conflict do nothing;
insert into Dm_JinHuoDanMx (jhdh, itemid, matid, unitid, whid, storeid, iqty, iprice, cgqty, yjsl, zkbl, zkje,
  iamt, jhph, cgdh, cgxc) values
  ('01JH002', 1, 'WJ01003', 'PCS', 'W0101', '', 60, 0.8, 100, 0, 0, 0, 48, 'JH01DEMO001', '01CG001', 1),
  ('01JH003', 1, 'WJ03001', 'PCS', 'W0101', '', 20, 25, 20, 0, 0, 0, 500, 'JH01DEMO002', '01CG002', 1)
on conflict do nothing;

insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, storeid, matid, bno, zzrq, qty, amt) values
  ('JH', '01JH002', 1, '1', 'I', '01', '01', 'W0101', '', 'WJ01003', 'JH01DEMO001', getdate(), 60, 48),
  ('JH', '01JH003', 1, '1', 'I', '01', '01', 'W0101', '', 'WJ03001', 'JH01DEMO002', getdate(), 20, 500)
on conflict do nothing;
insert into Dm_StockQty (compid, factid, whid, storeid, matid, bno, qty, amt) values
  ('01', '01', 'W0101', '', 'WJ01003', 'JH01DEMO001', 60, 48),
  ('01', '01', 'W0101', '', 'WJ03001', 'JH01DEMO002', 20, 500)
on conflict do nothing;
