-- Stock of the demonstration: last month's receipts of the headquarters, and this month's audited
-- issue, return, scrap, increase, decrease and a transfer to the first branch plant, with the
-- ledger rows and balances their audits book (no storage locations, no batches). The balances
-- include the opening stock and last month's count of the closing demonstration rows.
insert into Dm_JinHuoDanZd (jhdh, jhrq, zzrq, factid, csbm, jhry, shry, shrq, shjg, compid, updid) values
  ('01JH001', '@FIRSTDAY_PREVMONTH', '@FIRSTDAY_PREVMONTH', '01', '', 'E001', '0001', '@FIRSTDAY_PREVMONTH', '1', '01', '0001')
on conflict do nothing;
insert into Dm_JinHuoDanMx (jhdh, itemid, matid, unitid, whid, storeid, iqty, iprice, iamt, jhph) values
  ('01JH001', 1, 'WJ01001', 'PCS', 'W0101', '', 200, 0.5, 100, ''),
  ('01JH001', 2, 'YP01001', 'L', 'W0102', '', 1000, 7.5, 7500, '')
on conflict do nothing;

insert into Dm_TiaoZhenDanZd (djbh, djlx, llrq, zzrq, factid, llry, llyy, shry, shrq, shjg, compid, updid) values
  ('01LL001', '1', getdate(), getdate(), '01', 'E001', '01', '0001', getdate(), '1', '01', '0001'),
  ('01TH001', '2', getdate(), getdate(), '01', 'E001', '01', '0001', getdate(), '1', '01', '0001'),
  ('01BF001', '3', getdate(), getdate(), '01', 'E001', '01', '0001', getdate(), '1', '01', '0001'),
  ('01TZ001', '4', getdate(), getdate(), '01', 'E001', '01', '0001', getdate(), '1', '01', '0001'),
  ('01TJ001', '5', getdate(), getdate(), '01', 'E001', '02', '0001', getdate(), '1', '01', '0001')
on conflict do nothing;
insert into Dm_TiaoZhenDanMx (djbh, itemid, whid, storeid, matid, unitid, llqty, llxh, price, amt) values
  ('01LL001', 1, 'W0101', '', 'WJ01001', 'PCS', 50, '', 0, 0),
  ('01LL001', 2, 'W0102', '', 'YP01001', 'L', 200, '', 0, 0),
  ('01TH001', 1, 'W0101', '', 'WJ01001', 'PCS', 10, '', 0.5, 5),
  ('01BF001', 1, 'W0101', '', 'WJ01001', 'PCS', 2, '', 0, 0),
  ('01TZ001', 1, 'W0101', '', 'WJ01001', 'PCS', 5, '', 0, 0),
  ('01TJ001', 1, 'W0102', '', 'YP01001', 'L', 10, '', 0, 0)
on conflict do nothing;

insert into Dm_DiaoBoDanZd (djbh, djlx, dbrq, zzrq, factid, bcfactid, brfactid, dbry, shry, shrq, shjg, compid, updid) values
  ('01DB001', '1', getdate(), getdate(), '01', '01', '03', 'E001', '0001', getdate(), '1', '01', '0001')
on conflict do nothing;
insert into Dm_DiaoBoDanMx (djbh, itemid, owhid, oStoreid, iwhid, iStoreid, matid, unitid, dbqty, dbph, BNoIN, price, amt) values
  ('01DB001', 1, 'W0101', '', 'W0301', '', 'WJ01001', 'PCS', 20, '', '', 0.5, 10)
on conflict do nothing;

insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, storeid, matid, bno, zzrq, qty, amt) values
  ('JH', '01JH001', 1, '1', 'I', '01', '01', 'W0101', '', 'WJ01001', '', '@FIRSTDAY_PREVMONTH', 200, 100),
  ('JH', '01JH001', 2, '1', 'I', '01', '01', 'W0102', '', 'YP01001', '', '@FIRSTDAY_PREVMONTH', 1000, 7500),
  ('TZ', '01LL001', 1, '1', 'O', '01', '01', 'W0101', '', 'WJ01001', '', getdate(), -50, -25),
  ('TZ', '01LL001', 2, '1', 'O', '01', '01', 'W0102', '', 'YP01001', '', getdate(), -200, -1500),
  ('TZ', '01TH001', 1, '1', 'R', '01', '01', 'W0101', '', 'WJ01001', '', getdate(), -10, -5),
  ('TZ', '01BF001', 1, '1', 'B', '01', '01', 'W0101', '', 'WJ01001', '', getdate(), -2, -1),
  ('TZ', '01TZ001', 1, '1', 'I', '01', '01', 'W0101', '', 'WJ01001', '', getdate(), 5, 2.5),
  ('TZ', '01TJ001', 1, '1', 'O', '01', '01', 'W0102', '', 'YP01001', '', getdate(), -10, -75),
  ('DB', '01DB001', 1, '1', 'BC', '01', '01', 'W0101', '', 'WJ01001', '', getdate(), -20, -10),
  ('DB', '01DB001', 1, '2', 'BR', '01', '03', 'W0301', '', 'WJ01001', '', getdate(), 20, 10)
on conflict do nothing;
insert into Dm_StockQty (compid, factid, whid, storeid, matid, bno, qty, amt) values
  ('01', '01', 'W0101', '', 'WJ01001', '', 223, 111.5),
  ('01', '01', 'W0102', '', 'YP01001', '', 988, 7410),
  ('01', '03', 'W0301', '', 'WJ01001', '', 20, 10),
  ('01', '03', 'W0302', '', 'YP01001', '', 100, 750)
on conflict do nothing;
