-- The dispatch centre's day: 16 more task sheets of today at plant 01 (PH + YYMMDD + 004 to 019), 20
-- in all there, with trips at every stage (出厂, 到达工地, 离开工地, 已回厂) and mixer trucks out and in
-- the plant, so that the dispatch board shows four pages and the rota both of its lists.
insert into pub_car (compid, carid, cartype, carlist, zccb, sycb, empid, vendid, cphm, csys, carv, tonnage, useing,
  car12, car16) values
  ('01', 'C05', '1', '1', '01', '01', 'D001', '01', '沪A10005', '白色', 12, 31, '1', 'x', 'P'),
  ('01', 'C06', '1', '1', '01', '01', 'D002', '01', '沪A10006', '白色', 10, 31, '1', 'x', 'P'),
  ('01', 'C07', '1', '1', '01', '01', 'D003', '01', '沪A10007', '白色', 12, 31, '1', 'x', 'P'),
  ('01', 'C08', '1', '1', '01', '01', 'D004', '01', '沪A10008', '白色', 10, 31, '1', 'x', 'P'),
  ('01', 'C09', '1', '1', '01', '01', 'D001', '01', '沪A10009', '白色', 12, 31, '1', 'x', 'P'),
  ('01', 'C10', '1', '1', '01', '01', 'D002', '01', '沪A10010', '白色', 10, 31, '1', 'x', 'P'),
  ('01', 'C11', '1', '1', '01', '01', 'D003', '01', '沪A10011', '白色', 12, 31, '1', 'x', 'P'),
  ('01', 'C12', '1', '1', '01', '01', 'D004', '01', '沪A10012', '白色', 10, 31, '1', 'x', 'P')
on conflict do nothing;

insert into pd_shiph (compid, factid, shipid, saletype, invitem, shipdate, shiptime, preQty, ordid, ordtype, custid,
  custName, engname, workpart, sendaddr, regid, miles, empid, faempid, imempid, carmoney, POND, strength, stgid,
  formulaid, slump, diameter, CNO, memo, chk1, chk2, closed) values
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '004', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '0700', 20, 'HT0002', '01', 'C0002',
   '锦城房地产开发有限公司', '临港大道改造', '桥墩', '临港大道 500 号', 'B', 18, 'S001', '0001', 'D002', 'N',
   'N', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '005', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '0730', 30, 'HT2612010001', '01', 'C0001',
   '华东建设工程有限公司', '长宁商务楼', '桥面铺装', '长宁路 100 号', 'A', 12, 'S001', '0001', 'D003', 'N',
   'Y', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '006', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '0800', 40, 'HT0001', '01', 'C0001',
   '华东建设工程有限公司', '滨江花园二期', '1#楼柱', '滨江路 1688 号', 'A', 10.5, 'S001', '0001', 'D001', 'N',
   'N', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '007', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '0830', 60, 'HT0002', '01', 'C0002',
   '锦城房地产开发有限公司', '临港大道改造', '车库顶板', '临港大道 500 号', 'B', 18, 'S001', '0001', 'D002', 'N',
   'Y', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '008', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '0900', 20, 'HT2612010001', '01', 'C0001',
   '华东建设工程有限公司', '长宁商务楼', '2#楼梁', '长宁路 100 号', 'A', 12, 'S001', '0001', 'D003', 'N',
   'N', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '009', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '0930', 30, 'HT0001', '01', 'C0001',
   '华东建设工程有限公司', '滨江花园二期', '1#楼基础', '滨江路 1688 号', 'A', 10.5, 'S001', '0001', 'D001', 'N',
   'Y', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '010', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1000', 40, 'HT0002', '01', 'C0002',
   '锦城房地产开发有限公司', '临港大道改造', '2#楼楼板', '临港大道 500 号', 'B', 18, 'S001', '0001', 'D002', 'N',
   'N', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '011', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1030', 60, 'HT2612010001', '01', 'C0001',
   '华东建设工程有限公司', '长宁商务楼', '3#楼剪力墙', '长宁路 100 号', 'A', 12, 'S001', '0001', 'D003', 'N',
   'Y', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '012', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1100', 20, 'HT0001', '01', 'C0001',
   '华东建设工程有限公司', '滨江花园二期', '地下室底板', '滨江路 1688 号', 'A', 10.5, 'S001', '0001', 'D001', 'N',
   'N', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '013', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1130', 30, 'HT0002', '01', 'C0002',
   '锦城房地产开发有限公司', '临港大道改造', '桥墩', '临港大道 500 号', 'B', 18, 'S001', '0001', 'D002', 'N',
   'Y', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '014', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1200', 40, 'HT2612010001', '01', 'C0001',
   '华东建设工程有限公司', '长宁商务楼', '桥面铺装', '长宁路 100 号', 'A', 12, 'S001', '0001', 'D003', 'N',
   'N', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1230', 60, 'HT0001', '01', 'C0001',
   '华东建设工程有限公司', '滨江花园二期', '1#楼柱', '滨江路 1688 号', 'A', 10.5, 'S001', '0001', 'D001', 'N',
   'Y', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '016', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1300', 20, 'HT0002', '01', 'C0002',
   '锦城房地产开发有限公司', '临港大道改造', '车库顶板', '临港大道 500 号', 'B', 18, 'S001', '0001', 'D002', 'N',
   'N', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '017', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1330', 30, 'HT2612010001', '01', 'C0001',
   '华东建设工程有限公司', '长宁商务楼', '2#楼梁', '长宁路 100 号', 'A', 12, 'S001', '0001', 'D003', 'N',
   'Y', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '018', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1400', 40, 'HT0001', '01', 'C0001',
   '华东建设工程有限公司', '滨江花园二期', '1#楼基础', '滨江路 1688 号', 'A', 10.5, 'S001', '0001', 'D001', 'N',
   'N', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', 'SH', '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1430', 60, 'HT0002', '01', 'C0002',
   '锦城房地产开发有限公司', '临港大道改造', '2#楼楼板', '临港大道 500 号', 'B', 18, 'S001', '0001', 'D002', 'N',
   'Y', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25', '', 'N', 'N', '0')
on conflict do nothing;

-- Every trip balances (quantity = mixed); the net weight is mixed x 2428 (C30-01). The last trips of
-- the trucks still out have no 回厂 time.
insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, formulaid, shipqty, carid, empid, banji,
  mixqty, pb22, shiptime, atime, ltime, backtime, pb23, pb31, memo, updid, updtime) values
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '004', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C01', 'D001', '1', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '005', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C02', 'D002', '2', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '005', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C03', 'D003', '1', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '006', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C04', 'D004', '2', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '006', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C05', 'D001', '1', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '006', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C06', 'D002', '2', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '007', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C07', 'D003', '1', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '007', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C08', 'D004', '2', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '007', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C09', 'D001', '1', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '007', 4, 3, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C10', 'D002', '2', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '008', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C11', 'D003', '1', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '009', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C12', 'D004', '2', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '009', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C01', 'D001', '1', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '010', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C02', 'D002', '2', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '010', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C03', 'D003', '1', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '010', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C04', 'D004', '2', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '011', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C05', 'D001', '1', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '011', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C06', 'D002', '2', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '011', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C07', 'D003', '1', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '011', 4, 3, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C08', 'D004', '2', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '012', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C09', 'D001', '1', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '013', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C10', 'D002', '2', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '013', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C11', 'D003', '1', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '014', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C12', 'D004', '2', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '014', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C01', 'D001', '1', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '014', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C02', 'D002', '2', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C03', 'D003', '1', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C04', 'D004', '2', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C05', 'D001', '1', 10, 0, getdate(), null, null, null, 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', 4, 3, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C06', 'D002', '2', 12, 0, getdate(), getdate(), null, null, 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '016', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C07', 'D003', '1', 8, 0, getdate(), getdate(), getdate(), null, 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '017', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C08', 'D004', '2', 10, 0, getdate(), null, null, null, 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '017', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C09', 'D001', '1', 12, 0, getdate(), getdate(), null, null, 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '018', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C10', 'D002', '2', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '018', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C11', 'D003', '1', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '018', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C12', 'D004', '2', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C01', 'D001', '1', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C02', 'D002', '2', 10, 0, getdate(), getdate(), getdate(), getdate(), 24280, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C03', 'D003', '1', 12, 0, getdate(), getdate(), getdate(), getdate(), 29136, 'Y', '', '系统管理员', getdate()),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', 4, 3, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C04', 'D004', '2', 8, 0, getdate(), getdate(), getdate(), getdate(), 19424, 'Y', '', '系统管理员', getdate())
on conflict do nothing;

-- The earlier trips of today are back at the plant.
update pd_shipb set atime = shiptime, ltime = shiptime, backtime = shiptime
where backtime is null and shipid in ('PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '002', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '003');

update pd_shiph set
  sumqty = (select coalesce(sum(b.shipqty), 0) from pd_shipb b
            where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid),
  shipcount = (select count(*) from pd_shipb b
               where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid)
where saletype = 'SH' and shipdate = replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', '');

-- Trucks out on a load, and the queue of the trucks in the plant.
update pub_car set car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', shipfactid = '01', shippb12 = getdate() where carid = 'C05';
update pub_car set car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', shipfactid = '01', shippb12 = getdate() where carid = 'C06';
update pub_car set car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '016', shipfactid = '01', shippb12 = getdate() where carid = 'C07';
update pub_car set car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '017', shipfactid = '01', shippb12 = getdate() where carid = 'C08';
update pub_car set car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '017', shipfactid = '01', shippb12 = getdate() where carid = 'C09';
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 1 where carid = 'C01' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 2 where carid = 'C02' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 3 where carid = 'C03' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 4 where carid = 'C04' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 5 where carid = 'C10' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 6 where carid = 'C11' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 7 where carid = 'C12' and shippb13 is null;
