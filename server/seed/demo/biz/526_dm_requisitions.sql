-- Requisitions of the demonstration: the headquarters' (01) audited 01QG001, transferred to the
-- inquiry 01XJ001, its audited 01QG002, taken into the demand analysis 01FX001 and closed, and
-- the unaudited 01QG003; the subsidiary's (02) audited 02QG001, also in 01FX001, and unaudited
-- 02QG002. The analysis holds the suggestion: no stock of either material in those warehouses.
insert into Dm_QingGouZd (qgdh, qgrq, factid, qgbm, qgry, qglx, yjrq, cgbm, shry, shrq, shjg, sfja, bzxx, compid, updid, updtime) values
  ('01QG001', getdate(), '01', '03', 'E001', '01', getdate(), '01', '0001', getdate(), '1', '0', '搅拌楼检修备件', '01', '0001', getdate()),
  ('01QG002', getdate(), '01', '05', 'E003', '02', getdate(), '01', '0001', getdate(), '1', '1', '车队维修用', '01', '0001', getdate()),
  ('01QG003', getdate(), '01', '04', 'E001', '01', getdate(), '01', null, null, '0', '0', '', '01', '0001', getdate()),
  ('02QG001', getdate(), '02', '03', 'E002', '01', getdate(), '01', '0001', getdate(), '1', '1', '', '01', '0001', getdate()),
  ('02QG002', getdate(), '02', '03', 'E002', '03', getdate(), '01', null, null, '0', '0', '急用', '01', '0001', getdate())
on conflict do nothing;
insert into Dm_QingGouMx (qgdh, itemid, whid, storeid, matid, qgqty, unitid, syrq, qgyt) values
  ('01QG001', 1, 'W0101', '', 'WJ01001', 300, 'PCS', getdate(), '搅拌机衬板固定'),
  ('01QG001', 2, 'W0101', '', 'WJ01002', 2, 'BOX', getdate(), '皮带机支架'),
  ('01QG002', 1, 'W0101', '', 'WJ01003', 50, 'PCS', getdate(), '车辆底盘'),
  ('01QG003', 1, 'W0101', '', 'WJ02001', 100, 'PCS', getdate(), ''),
  ('02QG001', 1, 'W0201', '', 'WJ01001', 100, 'PCS', getdate(), '筒仓检修'),
  ('02QG002', 1, 'W0201', '', 'WJ01004', 40, 'PCS', getdate(), '')
on conflict do nothing;

insert into Dm_QGXunJiaDanZd (djbh, xjrq, xjry, zdrq, shjg, compid, updid, updtime) values
  ('01XJ001', getdate(), '0001', getdate(), '0', '01', '0001', getdate())
on conflict do nothing;
insert into Dm_QGXunJiaDanMx (djbh, itemid, factid, whid, storeid, matid, unitid, cgqty, qgqty, kcqty, lydh, qgxc, qgbm) values
  ('01XJ001', 1, '01', 'W0101', '', 'WJ01001', 'PCS', 300, 300, 0, '01QG001', 1, '03'),
  ('01XJ001', 2, '01', 'W0101', '', 'WJ01002', 'BOX', 2, 2, 0, '01QG001', 2, '03')
on conflict do nothing;

insert into Dm_QGXuQiuFenXiZd (djbh, fxrq, xqbm, fxry, shjg, bzxx, compid, updid, updtime) values
  ('01FX001', getdate(), '03', 'E001', '0', '本周请购汇总', '01', '0001', getdate())
on conflict do nothing;
insert into Dm_QGXuQiuFenXiMx (djbh, itemid, factid, lydh, sitemid, qgbm, whid, storeid, matid, qgqty, kcqty, kyqty, unitid, cgqty, syrq, qgyt) values
  ('01FX001', 1, '01', '01QG002', 1, '05', 'W0101', '', 'WJ01003', 50, 0, 0, 'PCS', 50, getdate(), '车辆底盘'),
  ('01FX001', 2, '02', '02QG001', 1, '03', 'W0201', '', 'WJ01001', 100, 0, 0, 'PCS', 100, getdate(), '筒仓检修')
on conflict do nothing;
