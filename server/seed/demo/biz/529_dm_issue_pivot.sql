-- Issues of the headquarters' departments over the last three months for 领料交叉表, entered and
-- not yet audited (so they move no stock).
insert into Dm_TiaoZhenDanZd (djbh, djlx, llrq, zzrq, factid, deptid, llry, llyy, compid, updid) values
  ('01LLJC01', '1', '@FIRSTDAY_PREV2MONTH', null, '01', '03', 'E001', '01', '01', '0001'),
  ('01LLJC02', '1', '@LASTDAY_PREV2MONTH', null, '01', '05', 'E001', '01', '01', '0001'),
  ('01LLJC03', '1', '@FIRSTDAY_PREVMONTH', null, '01', '03', 'E001', '01', '01', '0001'),
  ('01LLJC04', '1', '@LASTDAY_PREVMONTH', null, '01', '04', 'E001', '01', '01', '0001'),
  ('01LLJC05', '1', '@TODAY', null, '01', '05', 'E001', '01', '01', '0001')
on conflict do nothing;
insert into Dm_TiaoZhenDanMx (djbh, itemid, whid, storeid, matid, unitid, llqty, llxh, price, amt) values
  ('01LLJC01', 1, 'W0101', '', 'WJ01001', 'PCS', 20, '', 0.5, 10),
  ('01LLJC01', 2, 'W0102', '', 'YP01001', 'L', 100, '', 7.5, 750),
  ('01LLJC02', 1, 'W0102', '', 'YP01001', 'L', 60, '', 7.5, 450),
  ('01LLJC03', 1, 'W0101', '', 'WJ01001', 'PCS', 15, '', 0.5, 7.5),
  ('01LLJC04', 1, 'W0102', '', 'YP01001', 'L', 30, '', 7.5, 225),
  ('01LLJC05', 1, 'W0101', '', 'WJ01001', 'PCS', 8, '', 0.5, 4),
  ('01LLJC05', 2, 'W0102', '', 'YP01001', 'L', 40, '', 7.5, 300)
on conflict do nothing;
