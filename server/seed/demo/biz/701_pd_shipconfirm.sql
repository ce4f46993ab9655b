-- Demonstration confirmations: a sheet of 14 Dec 2026 confirmed as shipped and as sold, a sheet of
-- 15 Dec confirmed as shipped with its settlement date, an open sheet of 15 Dec with the sheet
-- split off it (copied charges, no trips yet), and one shortage/overage adjustment of each type.
insert into pd_shiph (compid, factid, shipid, saletype, invitem, shipdate, shiptime, preQty, sumqty, shipcount, ordid,
  ordtype, custid, custName, engname, workpart, sendaddr, regid, miles, empid, faempid, imempid, carmoney, POND,
  strength, stgid, formulaid, slump, diameter, CNO, memo, chk1, chk2, closed, ph18, ph28, ph19, ordh39date, uniprice,
  sumprice, relshipid) values
  ('01', '01', 'PH261214001', 'SH', '商品混凝土', '20261214', '0800', 25, 22, 2, 'HT0001', '01', 'C0001',
   '华东建设工程有限公司', '滨江花园二期', '2#楼剪力墙', '滨江路 1688 号', 'A', 10.5, 'S001', '0001', 'D002', 'N', 'Y',
   'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25-JJ01', '已销货确认', 'Y', 'Y', '0', 22, 22, 8470,
   '20261214', 360, 385, null),
  ('01', '01', 'PH261215001', 'SH', '商品混凝土', '20261215', '0900', 20, 20, 2, 'HT0002', '01', 'C0002',
   '锦城房地产开发有限公司', '临港大道改造', '桥台', '临港大道 500 号', 'B', 18, 'S002', '0001', 'D001', 'N', 'N',
   'C40', 'C40', 'C40-01', '180±20', '5-25', 'C40-180±20-5-25-JJ04', '已出货确认', 'Y', 'N', '0', 20, 20, 8640,
   '20261215', 420, 432, null),
  ('01', '01', 'PH261215002', 'SH', '商品混凝土', '20261215', '1400', 30, 8, 1, 'HT0001', '01', 'C0001',
   '华东建设工程有限公司', '滨江花园二期', '3#楼楼板', '滨江路 1688 号', 'A', 10.5, 'S001', '0001', 'D002', 'N', 'Y',
   'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25-JJ01', '', 'N', 'N', '0', null, null, null, null,
   null, null, null),
  ('01', '01', 'PH261215003', 'SH', '商品混凝土', '20261215', '1400', 0, 0, 0, 'HT0001', '01', 'C0001',
   '华东建设工程有限公司', '滨江花园二期', '3#楼楼板', '滨江路 1688 号', 'A', 10.5, 'S001', '0001', 'D002', 'N', 'Y',
   'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25-JJ01', '', 'N', 'N', '0', null, null, null, null,
   null, null, 'PH261215002')
on conflict do nothing;

insert into pd_shiph (compid, factid, shipid, saletype, invitem, shipdate, ordid, custid, custName, engname, sendaddr,
  empid, faempid, memo, chk1, chk2, closed, ph19, ordh39date, adflag, seno, adtype, complainid, invfactid, CNO, sumqty,
  shipcount) values
  ('01', '01', 'ZY261215001', 'AD', '销货折溢', '20261215', 'HT0001', 'C0001', '华东建设工程有限公司', '滨江花园二期',
   '滨江路 1688 号', 'S001', '0001', '月底对账方量差', 'N', 'N', '0', -360, '25', 'Y', '0', '01', null, '01', '', 0, 0),
  ('01', '01', 'ZY261215002', 'AD', '销货折溢', '20261215', 'HT0002', 'C0002', '锦城房地产开发有限公司', '临港大道改造',
   '临港大道 500 号', 'S002', '0001', '客诉扣减', 'N', 'N', '0', -840, '20', 'Y', '0', '02', 'KS261201001', '01', '', 0, 0),
  ('01', '01', 'ZY261215003', 'AD', '销货折溢', '20261215', 'HT0003', 'C0003', '滨江新城置业有限公司', '东海商务中心',
   '东海路 28 号', 'S001', '0001', '尾款核销', 'N', 'N', '0', -1200, '25', 'Y', '0', '03', null, '01', '', 0, 0)
on conflict do nothing;

insert into PD_ShipA (shipid, addid, addname, addprice) values
  ('PH261214001', 'JJ01', '汽车泵', 25),
  ('PH261215001', 'JJ04', 'P6抗渗', 12),
  ('PH261215002', 'JJ01', '汽车泵', 25),
  ('PH261215003', 'JJ01', '汽车泵', 25)
on conflict do nothing;

insert into PD_ShipC (shipid, carid, empid, qty, addmoney) values
  ('PH261214001', 'B01', 'D005', 22, null)
on conflict do nothing;

insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, formulaid, shipqty, carid, empid, banji,
  mixqty, pb22, pb23, shiptime, atime, ltime, backtime, memo, updid, updtime) values
  ('01', '01', 'PH261214001', 1, 1, '20261214', 'C30-01', 12, 'C01', 'D001', '1', 12, 0, 29136, '2026-12-14 08:05:00', '2026-12-14 08:28:00', '2026-12-14 08:54:00', '2026-12-14 09:17:00', '', '系统管理员',
   '2026-12-14 09:17:00'),
  ('01', '01', 'PH261214001', 2, 2, '20261214', 'C30-01', 10, 'C02', 'D002', '2', 10, 0, 24280, '2026-12-14 08:20:00', '2026-12-14 08:43:00', '2026-12-14 09:07:00', '2026-12-14 09:30:00', '', '系统管理员',
   '2026-12-14 09:30:00'),
  ('01', '01', 'PH261215001', 1, 1, '20261215', 'C40-01', 10, 'C01', 'D001', '3', 10, 0, 24370, '2026-12-15 09:05:00', '2026-12-15 09:40:00', '2026-12-15 10:04:00', '2026-12-15 10:39:00', '', '系统管理员',
   '2026-12-15 10:39:00'),
  ('01', '01', 'PH261215001', 2, 2, '20261215', 'C40-01', 10, 'C02', 'D002', '3', 10, 0, 24370, '2026-12-15 09:20:00', '2026-12-15 09:55:00', '2026-12-15 10:19:00', '2026-12-15 10:54:00', '', '系统管理员',
   '2026-12-15 10:54:00'),
  ('01', '01', 'PH261215002', 1, 1, '20261215', 'C30-01', 8, 'C01', 'D001', '1', 8, 0, 19424, '2026-12-15 14:05:00', '2026-12-15 14:28:00', '2026-12-15 14:50:00', '2026-12-15 15:13:00', '', '系统管理员',
   '2026-12-15 15:13:00')
on conflict do nothing;
