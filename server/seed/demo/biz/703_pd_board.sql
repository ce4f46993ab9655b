-- The dispatch centre's day: 16 more task sheets of today at plant 01 (PH + YYMMDD + 004 to 019), 20
-- in all there, with trips at every stage (出厂, 到达工地, 离开工地, 已回厂) and mixer trucks out and in
-- the plant, so that the dispatch board shows four pages and the rota both of its lists. Each of
-- the trucks C05 to C12 has its own driver (D007 to D014), who drives its every trip.
insert into pub_car (compid, carid, cartype, carlist, zccb, sycb, empid, vendid, cphm, csys, carv, tonnage, useing,
  car12, car16) values
  ('01', 'C05', '1', '1', '01', '01', 'D007', '01', '沪A10005', '白色', 12, 31, '1', 'x', 'P'),
  ('01', 'C06', '1', '1', '01', '01', 'D008', '01', '沪A10006', '白色', 10, 31, '1', 'x', 'P'),
  ('01', 'C07', '1', '1', '01', '01', 'D009', '01', '沪A10007', '白色', 12, 31, '1', 'x', 'P'),
  ('01', 'C08', '1', '1', '01', '01', 'D010', '01', '沪A10008', '白色', 10, 31, '1', 'x', 'P'),
  ('01', 'C09', '1', '1', '01', '01', 'D011', '01', '沪A10009', '白色', 12, 31, '1', 'x', 'P'),
  ('01', 'C10', '1', '1', '01', '01', 'D012', '01', '沪A10010', '白色', 10, 31, '1', 'x', 'P'),
  ('01', 'C11', '1', '1', '01', '01', 'D013', '01', '沪A10011', '白色', 12, 31, '1', 'x', 'P'),
  ('01', 'C12', '1', '1', '01', '01', 'D014', '01', '沪A10012', '白色', 10, 31, '1', 'x', 'P')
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
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '004', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C05', 'D007', '1', 8, 0, '@TODAY 06:45', '@TODAY 07:20', '@TODAY 07:42', '@TODAY 08:17', 19424, 'Y', '', '系统管理员', '@TODAY 08:17'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '005', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C06', 'D008', '2', 10, 0, '@TODAY 07:15', '@TODAY 07:40', '@TODAY 08:04', '@TODAY 08:29', 24280, 'Y', '', '系统管理员', '@TODAY 08:29'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '005', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C07', 'D009', '1', 12, 0, '@TODAY 07:33', '@TODAY 07:58', '@TODAY 08:24', '@TODAY 08:49', 29136, 'Y', '', '系统管理员', '@TODAY 08:49'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '006', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C08', 'D010', '2', 8, 0, '@TODAY 07:45', '@TODAY 08:08', '@TODAY 08:30', '@TODAY 08:53', 19424, 'Y', '', '系统管理员', '@TODAY 08:53'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '006', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C09', 'D011', '1', 10, 0, '@TODAY 08:03', '@TODAY 08:26', '@TODAY 08:50', '@TODAY 09:13', 24280, 'Y', '', '系统管理员', '@TODAY 09:13'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '006', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C11', 'D013', '2', 12, 0, '@TODAY 08:21', '@TODAY 08:44', '@TODAY 09:10', '@TODAY 09:33', 29136, 'Y', '', '系统管理员', '@TODAY 09:33'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '007', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C10', 'D012', '1', 8, 0, '@TODAY 08:15', '@TODAY 08:50', '@TODAY 09:12', '@TODAY 09:47', 19424, 'Y', '', '系统管理员', '@TODAY 09:47'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '007', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C12', 'D014', '2', 10, 0, '@TODAY 08:33', '@TODAY 09:08', '@TODAY 09:32', '@TODAY 10:07', 24280, 'Y', '', '系统管理员', '@TODAY 10:07'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '007', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C06', 'D008', '1', 12, 0, '@TODAY 08:51', '@TODAY 09:26', '@TODAY 09:52', '@TODAY 10:27', 29136, 'Y', '', '系统管理员', '@TODAY 10:27'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '007', 4, 3, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C07', 'D009', '2', 8, 0, '@TODAY 09:09', '@TODAY 09:44', '@TODAY 10:06', '@TODAY 10:41', 19424, 'Y', '', '系统管理员', '@TODAY 10:41'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '008', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C05', 'D007', '1', 10, 0, '@TODAY 08:45', '@TODAY 09:10', '@TODAY 09:34', '@TODAY 09:59', 24280, 'Y', '', '系统管理员', '@TODAY 09:59'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '009', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C09', 'D011', '2', 12, 0, '@TODAY 09:21', '@TODAY 09:44', '@TODAY 10:10', '@TODAY 10:33', 29136, 'Y', '', '系统管理员', '@TODAY 10:33'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '009', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C11', 'D013', '1', 8, 0, '@TODAY 09:41', '@TODAY 10:04', '@TODAY 10:26', '@TODAY 10:49', 19424, 'Y', '', '系统管理员', '@TODAY 10:49'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '010', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C10', 'D012', '2', 10, 0, '@TODAY 09:55', '@TODAY 10:30', '@TODAY 10:54', '@TODAY 11:29', 24280, 'Y', '', '系统管理员', '@TODAY 11:29'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '010', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C05', 'D007', '1', 12, 0, '@TODAY 10:07', '@TODAY 10:42', '@TODAY 11:08', '@TODAY 11:43', 29136, 'Y', '', '系统管理员', '@TODAY 11:43'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '010', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C01', 'D001', '2', 8, 0, '@TODAY 10:24', '@TODAY 10:59', '@TODAY 11:21', '@TODAY 11:56', 19424, 'Y', '', '系统管理员', '@TODAY 11:56'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '011', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C12', 'D014', '1', 10, 0, '@TODAY 10:15', '@TODAY 10:40', '@TODAY 11:04', '@TODAY 11:29', 24280, 'Y', '', '系统管理员', '@TODAY 11:29'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '011', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C06', 'D008', '2', 12, 0, '@TODAY 10:35', '@TODAY 11:00', '@TODAY 11:26', '@TODAY 11:51', 29136, 'Y', '', '系统管理员', '@TODAY 11:51'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '011', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C07', 'D009', '1', 8, 0, '@TODAY 10:51', '@TODAY 11:16', '@TODAY 11:38', '@TODAY 12:03', 19424, 'Y', '', '系统管理员', '@TODAY 12:03'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '011', 4, 3, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C03', 'D003', '2', 10, 0, '@TODAY 11:09', '@TODAY 11:34', '@TODAY 11:58', '@TODAY 12:23', 24280, 'Y', '', '系统管理员', '@TODAY 12:23'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '012', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C09', 'D011', '1', 12, 0, '@TODAY 10:45', '@TODAY 11:08', '@TODAY 11:34', '@TODAY 11:57', 29136, 'Y', '', '系统管理员', '@TODAY 11:57'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '013', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C11', 'D013', '2', 8, 0, '@TODAY 11:15', '@TODAY 11:50', '@TODAY 12:12', '@TODAY 12:47', 19424, 'Y', '', '系统管理员', '@TODAY 12:47'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '013', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C08', 'D010', '1', 10, 0, '@TODAY 11:33', '@TODAY 12:08', '@TODAY 12:32', '@TODAY 13:07', 24280, 'Y', '', '系统管理员', '@TODAY 13:07'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '014', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C04', 'D004', '2', 12, 0, '@TODAY 11:45', '@TODAY 12:10', '@TODAY 12:36', '@TODAY 13:01', 29136, 'Y', '', '系统管理员', '@TODAY 13:01'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '014', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C12', 'D014', '1', 8, 0, '@TODAY 12:03', '@TODAY 12:28', '@TODAY 12:50', '@TODAY 13:15', 19424, 'Y', '', '系统管理员', '@TODAY 13:15'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '014', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C06', 'D008', '2', 10, 0, '@TODAY 12:21', '@TODAY 12:46', '@TODAY 13:10', '@TODAY 13:35', 24280, 'Y', '', '系统管理员', '@TODAY 13:35'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C05', 'D007', '1', 12, 0, '@TODAY 12:15', '@TODAY 12:38', '@TODAY 13:04', '@TODAY 13:27', 29136, 'Y', '', '系统管理员', '@TODAY 13:27'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C09', 'D011', '2', 8, 0, '@TODAY 12:33', '@TODAY 12:56', '@TODAY 13:18', '@TODAY 13:41', 19424, 'Y', '', '系统管理员', '@TODAY 13:41'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C03', 'D003', '1', 10, 0, '@TODAY 12:51', '@TODAY 13:14', '@TODAY 13:38', '@TODAY 14:01', 24280, 'Y', '', '系统管理员', '@TODAY 14:01'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '015', 4, 3, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C11', 'D013', '2', 12, 0, '@TODAY 13:09', '@TODAY 13:32', '@TODAY 13:58', '@TODAY 14:21', 29136, 'Y', '', '系统管理员', '@TODAY 14:21'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '016', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C07', 'D009', '1', 8, 0, '@TODAY 12:45', '@TODAY 13:20', '@TODAY 13:42', '@TODAY 14:17', 19424, 'Y', '', '系统管理员', '@TODAY 14:17'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '017', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C04', 'D004', '2', 10, 0, '@TODAY 13:15', '@TODAY 13:40', '@TODAY 14:04', '@TODAY 14:29', 24280, 'Y', '', '系统管理员', '@TODAY 14:29'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '017', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C08', 'D010', '1', 12, 0, '@TODAY 13:33', '@TODAY 13:58', '@TODAY 14:24', '@TODAY 14:49', 29136, 'Y', '', '系统管理员', '@TODAY 14:49'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '018', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C12', 'D014', '2', 8, 0, '@TODAY 13:45', '@TODAY 14:08', '@TODAY 14:30', '@TODAY 14:53', 19424, 'Y', '', '系统管理员', '@TODAY 14:53'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '018', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C06', 'D008', '1', 10, 0, '@TODAY 14:03', '@TODAY 14:26', '@TODAY 14:50', '@TODAY 15:13', 24280, 'Y', '', '系统管理员', '@TODAY 15:13'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '018', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C09', 'D011', '2', 12, 0, '@TODAY 14:21', '@TODAY 14:44', '@TODAY 15:10', null, 29136, 'Y', '', '系统管理员', '@TODAY 15:10'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', 1, 0, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C10', 'D012', '1', 8, 0, '@TODAY 14:15', '@TODAY 14:50', '@TODAY 15:12', null, 19424, 'Y', '', '系统管理员', '@TODAY 15:12'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', 2, 1, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 10, 'C03', 'D003', '2', 10, 0, '@TODAY 14:33', '@TODAY 15:08', null, null, 24280, 'Y', '', '系统管理员', '@TODAY 15:08'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', 3, 2, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 12, 'C07', 'D009', '1', 12, 0, '@TODAY 14:51', null, null, null, 29136, 'Y', '', '系统管理员', '@TODAY 14:51'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', 4, 3, replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 8, 'C11', 'D013', '2', 8, 0, '@TODAY 15:09', null, null, null, 19424, 'Y', '', '系统管理员', '@TODAY 15:09')
on conflict do nothing;

update pd_shiph set
  sumqty = (select coalesce(sum(b.shipqty), 0) from pd_shipb b
            where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid),
  shipcount = (select count(*) from pd_shipb b
               where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid)
where saletype = 'SH' and shipdate = replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', '');

-- Trucks out on their last load of the day (car16 'U', the load's sheet and departure), and the
-- queue of the trucks back in the plant in the order they came back.
update pub_car set car12 = 'x', car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', shipfactid = '01', shippb12 = '@TODAY 14:33' where carid = 'C03';
update pub_car set car12 = 'x', car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', shipfactid = '01', shippb12 = '@TODAY 14:51' where carid = 'C07';
update pub_car set car12 = 'x', car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '018', shipfactid = '01', shippb12 = '@TODAY 14:21' where carid = 'C09';
update pub_car set car12 = 'x', car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', shipfactid = '01', shippb12 = '@TODAY 14:15' where carid = 'C10';
update pub_car set car12 = 'x', car16 = 'U', shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '019', shipfactid = '01', shippb12 = '@TODAY 15:09' where carid = 'C11';
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 1 where carid = 'C01' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 2 where carid = 'C04' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 3 where carid = 'C02' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 4 where carid = 'C08' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 5 where carid = 'C12' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 6 where carid = 'C05' and shippb13 is null;
update pub_car set car12 = 'x', car16 = 'P', shippb13 = 7 where carid = 'C06' and shippb13 is null;
