-- The start of the demonstration stock: the opening stock of the headquarters and of the first
-- branch plant in the month before last, that month closed for the headquarters, and last month's
-- audited month-end count of the oil store (2 L short), with the ledger rows they book (the
-- balances are those of the stock demonstration rows).
insert into Dm_GuanZhangZd (djbh, djlx, yymm, gzrq, lrrq, gzry, factid, compid, updid, bzxx) values
  ('01QZ001', '1', '@PREV2MONTH', '@FIRSTDAY_PREV2MONTH', '@FIRSTDAY_PREV2MONTH', '0001', '01', '01', '0001', '启用仓库管理'),
  ('03QZ001', '1', '@PREV2MONTH', '@FIRSTDAY_PREV2MONTH', '@FIRSTDAY_PREV2MONTH', '0001', '03', '01', '0001', '启用仓库管理'),
  ('01GZ001', '2', '@PREV2MONTH', '@LASTDAY_PREV2MONTH', '@LASTDAY_PREV2MONTH', '0001', '01', '01', '0001', '')
on conflict do nothing;
insert into Dm_GuanZhangMx (djbh, itemid, matid, whid, storeid, BNO, unitid, sqty, samt, iqty, iamt, rqty, ramt,
  brqty, bramt, bcqty, bcamt, oqty, oamt, bfqty, bfamt, tqty, tamt, zzqty, zzamt, price, pdqty, pdamt, eqty, eamt, eprice) values
  ('01QZ001', 1, 'WJ01001', 'W0101', '', '', 'PCS', null, null, null, null, null, null, null, null, null, null, null, null,
   null, null, null, null, null, null, null, null, null, 100, 50, 0.5),
  ('01QZ001', 2, 'YP01001', 'W0102', '', '', 'L', null, null, null, null, null, null, null, null, null, null, null, null,
   null, null, null, null, null, null, null, null, null, 200, 1500, 7.5),
  ('03QZ001', 1, 'YP01001', 'W0302', '', '', 'L', null, null, null, null, null, null, null, null, null, null, null, null,
   null, null, null, null, null, null, null, null, null, 100, 750, 7.5),
  ('01GZ001', 1, 'WJ01001', 'W0101', '', '', 'PCS', 100, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 50, 0.5,
   null, null, 100, 50, 0.5),
  ('01GZ001', 2, 'YP01001', 'W0102', '', '', 'L', 200, 1500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 1500, 7.5,
   null, null, 200, 1500, 7.5)
on conflict do nothing;

insert into Dm_PanDianDanZd (djbh, pdrq, zzrq, factid, bwhid, pdfs, pdry, jdry, shry, shrq, shjg, compid, updid) values
  ('01PD001', '@LASTDAY_PREVMONTH', '@LASTDAY_PREVMONTH', '01', 'W0102', '1', 'E001', 'E001', '0001', '@LASTDAY_PREVMONTH', '1', '01', '0001')
on conflict do nothing;
insert into Dm_PanDianDanMx (djbh, itemid, matid, whid, storeid, BNO, unitid, zzqty, pdqty, tzqty, zzamt, pdamt, tzamt, price) values
  ('01PD001', 1, 'YP01001', 'W0102', '', '', 'L', 1200, 1198, 2, 9000, 8985, 15, 7.5)
on conflict do nothing;

insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, storeid, matid, bno, zzrq, qty, amt) values
  ('QZ', '01QZ001', 1, '1', 'S', '01', '01', 'W0101', '', 'WJ01001', '', '@FIRSTDAY_PREV2MONTH', 100, 50),
  ('QZ', '01QZ001', 2, '1', 'S', '01', '01', 'W0102', '', 'YP01001', '', '@FIRSTDAY_PREV2MONTH', 200, 1500),
  ('QZ', '03QZ001', 1, '1', 'S', '01', '03', 'W0302', '', 'YP01001', '', '@FIRSTDAY_PREV2MONTH', 100, 750),
  ('PD', '01PD001', 1, '1', 'O', '01', '01', 'W0102', '', 'YP01001', '', '@LASTDAY_PREVMONTH', -2, -15)
on conflict do nothing;
