-- Demonstration repair orders with labour and material lines: the brake repair of C01 with an
-- audited stores issue of its bolts, the mixer repair of C03 passed on to the works department,
-- and the closed pump repair of B01 whose hydraulic-line flushing took diesel on an audited
-- issue. The two issues book their stock as their audits would (the balances only once).
update Vf_SbbxZd set zdlx = '1', djbh = '01CW261214001' where bxdh = '01BX261214001' and coalesce(djbh, '') = '';
update Vf_SbbxZd set zdlx = '1', djbh = '01CW261215001' where bxdh = '01BX261215001' and coalesce(djbh, '') = '';

insert into Vf_SbwxZd (wxdh, djlx, jaf, bxdh, bxrq, factid, sscb, sbbm, sjgh, sblx, gzss, ssfl, xslc, qxsm, wxdl,
  wxzl, wxxl, jcrq, wcrq, ygts, ygss, wxzg, dqzt, jjcd, zdlx, djbh, jxsm, wxkssj, wxjssj, cwwxts, cwwxss, dlkssj,
  dljssj, dlts, dlss, cwwxzg, cwwxjd, cwwxsm, cwzdlx, cwzdbh, zdsj, compid, updid, updtime) values
  ('01CW261214001', '1', '0', '01BX261214001', '2026-12-14 00:00:00', '01', '01', 'C03', 'D003', '1', 1850, 8120,
   64010, '搅拌罐转动异响', '02', '0201', '020101', '2026-12-15 08:00:00', '2026-12-15 16:00:00', 1, 0, 'E003', '01',
   '01', '1', '01CW261214001', '减速机轴承缺油', '2026-12-14 13:00:00', null, null, null, null, null, null, null,
   'E003', '02', '减速机需拆解，车间无专用工具', '2', '01GW261214001', '2026-12-14 14:00:00', '01', '0001',
   '2026-12-14 14:00:00'),
  ('01GW261214001', '2', '0', '01BX261214001', '2026-12-14 00:00:00', '01', '01', 'C03', 'D003', '1', 1850, 8120,
   64010, '搅拌罐转动异响', '02', '0201', '020101', '2026-12-15 08:00:00', '2026-12-15 16:00:00', 1, 0, 'E003', '01',
   '01', '1', '01CW261214001', '减速机轴承缺油', '2026-12-15 08:00:00', null, null, null, '2026-12-15 10:00:00',
   '2026-12-16 09:00:00', 2, 7, 'E003', '03', '等待减速机轴承到货', null, null, null, '01', '0001',
   '2026-12-15 10:00:00'),
  ('01CW261215001', '1', '1', '01BX261215001', '2026-12-15 00:00:00', '01', '01', 'B01', 'D005', '2', 3020, 25600,
   40300, '泵送压力不足', '02', '0202', '020201', '2026-12-16 08:00:00', '2026-12-17 12:00:00', 3, 4, 'E003', '03',
   '03', '1', '01CW261215001', '主油缸密封件老化', '2026-12-15 13:00:00', '2026-12-15 18:30:00', 0, 5, null, null,
   null, null, 'E003', '04', '更换主油缸密封件，清洗液压管路', null, null, null, '01', '0001', '2026-12-15 18:40:00')
on conflict do nothing;
update Vf_SbwxZd set wxkssj = '2026-12-10 10:00:00', wxjssj = '2026-12-11 09:00:00', cwwxts = 2, cwwxss = 7,
  cwwxsm = '更换左前刹车片，紧固制动钳' where wxdh = '01CW261210001' and wxkssj is null;

insert into Vf_SbwxGsMx (wxdh, itemid, wxry, wxxm, bzgs, sjgs, wxnr, ysry, updid, updtime) values
  ('01CW261210001', 1, 'E003', 'X003', 3, 3.5, '更换左前刹车片', 'E001', '0001', '2026-12-11 09:00:00'),
  ('01CW261210001', 2, 'E003', 'X002', 2, 1.5, '检查并紧固左前轮', 'E001', '0001', '2026-12-11 09:00:00'),
  ('01CW261214001', 1, 'E003', 'X004', 6, 1, '拆检减速机外观', null, '0001', '2026-12-14 14:00:00'),
  ('01GW261214001', 1, 'E003', 'X004', 6, 4, '拆解减速机，更换轴承', null, '0001', '2026-12-15 10:00:00'),
  ('01CW261215001', 1, 'E003', 'X005', 8, 5, '更换主油缸密封件', 'E001', '0001', '2026-12-15 18:40:00')
on conflict do nothing;

insert into Vf_SbwxYlMx (wxdh, itemid, matid, wxxm, qty, unitid, lldh, llry, updid, updtime) values
  ('01CW261210001', 1, 'WJ01001', 'X003', 8, 'PCS', '01LL261211001', 'E003', '0001', '2026-12-11 09:00:00'),
  ('01CW261210001', 2, 'WJ01001', 'X002', 2, 'PCS', null, 'E003', '0001', '2026-12-11 09:00:00'),
  ('01GW261214001', 1, 'YP01003', 'X004', 10, 'L', null, 'E003', '0001', '2026-12-15 10:00:00'),
  ('01CW261215001', 1, 'YP01001', 'X005', 20, 'L', '01LL261215001', 'E003', '0001', '2026-12-15 18:40:00')
on conflict do nothing;

insert into Dm_TiaoZhenDanZd (djbh, djlx, llrq, zzrq, factid, deptid, llry, llyy, wxdh, sbbm, bzxx, shry, shrq, shjg,
  compid, updid, updtime) values
  ('01LL261211001', '1', '2026-12-11 00:00:00', '2026-12-11 00:00:00', '01', '01', 'E003', '02', '01CW261210001',
   'C01', '厂务维修领料', '0001', '2026-12-11 00:00:00', '1', '01', '0001', '2026-12-11 09:10:00'),
  ('01LL261215001', '1', '2026-12-15 00:00:00', '2026-12-15 00:00:00', '01', '01', 'E003', '02', '01CW261215001',
   'B01', '厂务维修领料', '0001', '2026-12-15 00:00:00', '1', '01', '0001', '2026-12-15 18:45:00')
on conflict do nothing;
insert into Dm_TiaoZhenDanMx (djbh, itemid, whid, storeid, matid, unitid, llqty, llxh, price, amt, lydh, wxxm) values
  ('01LL261211001', 1, 'W0101', '', 'WJ01001', 'PCS', 8, '', 0, 0, '01CW261210001', 'X003'),
  ('01LL261215001', 1, 'W0102', '', 'YP01001', 'L', 20, '', 0, 0, '01CW261215001', 'X005')
on conflict do nothing;

-- The balances first, while the movements are not there yet, so a second load books nothing.
update Dm_StockQty set qty = qty - 8, amt = amt - 4
where compid = '01' and factid = '01' and whid = 'W0101' and storeid = '' and matid = 'WJ01001' and bno = ''
  and not exists (select 1 from Dm_StockMove where djlx = 'TZ' and djbh = '01LL261211001');
update Dm_StockQty set qty = qty - 20, amt = amt - 150
where compid = '01' and factid = '01' and whid = 'W0102' and storeid = '' and matid = 'YP01001' and bno = ''
  and not exists (select 1 from Dm_StockMove where djlx = 'TZ' and djbh = '01LL261215001');
insert into Dm_StockMove (djlx, djbh, itemid, side, mclass, compid, factid, whid, storeid, matid, bno, zzrq, qty, amt) values
  ('TZ', '01LL261211001', 1, '1', 'O', '01', '01', 'W0101', '', 'WJ01001', '', '2026-12-11 00:00:00', -8, -4),
  ('TZ', '01LL261215001', 1, '1', 'O', '01', '01', 'W0102', '', 'YP01001', '', '2026-12-15 00:00:00', -20, -150)
on conflict do nothing;
