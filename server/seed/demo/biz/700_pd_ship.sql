-- Demonstration task sheets and trips: the sheets PH0000001 to PH0000004 completed with their
-- contract, technical and charge data, and three sheets of today numbered by the sheet rule
-- (PH + YYMMDD + serial) on the demo contracts, with extra charges, pumps and trips of every
-- make-up: plain mixed loads, a load with mortar, leftovers and returns moved over, a loss and an
-- adjustment. The last one is already confirmed as shipped. A mortar mix M7.5 serves the mortar.
insert into QS_BOM (compid, factid, formulaid, strength, slump, diameter, zzl, useing, memo) values
  ('01', '01', 'M7.5-01', 'M7.5', '90±10', '5', 2000, '1', '砂浆'),
  ('01', '03', 'M7.5-01', 'M7.5', '90±10', '5', 2000, '1', '砂浆')
on conflict do nothing;

update pd_shiph set invitem = '商品混凝土', ordtype = '01', sendaddr = '滨江路 1688 号', regid = 'A', miles = 10.5,
  empid = 'S001', faempid = '0001', imempid = 'D001', carmoney = 'N', POND = 'Y', stgid = 'C30', slump = '180±20',
  diameter = '5-25', CNO = 'C30-180±20-5-25-JJ01-JJ08', preQty = 60, shiptime = '0800', chk2 = 'N'
where shipid = 'PH0000001' and invitem is null;
update pd_shiph set invitem = '商品混凝土', ordtype = '01', sendaddr = '临港大道 500 号', regid = 'B', miles = 18,
  empid = 'S002', faempid = '0001', carmoney = 'N', POND = 'N', stgid = 'C40', slump = '180±20',
  diameter = '5-25', CNO = 'C40-180±20-5-25-JJ04', preQty = 40, shiptime = '0930', chk2 = 'N'
where shipid = 'PH0000002' and invitem is null;
update pd_shiph set invitem = '商品混凝土', ordtype = '01', sendaddr = '东海路 28 号', regid = 'A', miles = 8,
  empid = 'S001', faempid = '0001', carmoney = 'N', POND = 'Y', stgid = 'C35', slump = '180±20',
  diameter = '5-25', CNO = 'C35-180±20-5-25-JJ02', preQty = 30, shiptime = '1000', chk2 = 'N'
where shipid = 'PH0000003' and invitem is null;
update pd_shiph set invitem = '商品混凝土', ordtype = '01', sendaddr = '滨江路 1688 号', regid = 'A', miles = 12,
  empid = 'S001', faempid = '0001', carmoney = 'N', POND = 'N', stgid = 'C25', slump = '180±20',
  diameter = '5-25', CNO = 'C25-180±20-5-25', preQty = 21, shiptime = '0730', chk1 = 'Y', chk2 = 'Y', ph28 = 21
where shipid = 'PH0000004' and invitem is null;

insert into pd_shiph (compid, factid, shipid, saletype, invitem, shipdate, shiptime, preQty, ordid, ordtype, custid,
  custName, engname, workpart, sendaddr, regid, miles, empid, faempid, imempid, carmoney, POND, strength, stgid,
  formulaid, slump, diameter, CNO, memo, chk1, chk2, closed) values
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001', 'SH',
   '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1330', 45, 'HT0001', '01', 'C0001',
   '华东建设工程有限公司', '滨江花园二期', '2#楼楼板', '滨江路 1688 号', 'A', 10.5, 'S001', '0001', 'D002', 'N',
   'Y', 'C30', 'C30', 'C30-01', '180±20', '5-25', 'C30-180±20-5-25-JJ01', '泵送', 'N', 'N', '0'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '002', 'SH',
   '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '1200', 30, 'HT0002', '01', 'C0002',
   '锦城房地产开发有限公司', '临港大道改造', '桥面铺装', '临港大道 500 号', 'B', 18, 'S002', '0001', 'D001', 'N',
   'N', 'C40', 'C40', 'C40-01', '180±20', '5-25', 'C40-180±20-5-25-JJ04', '', 'N', 'N', '0'),
  ('01', '03', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '003', 'SH',
   '商品混凝土', replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), '0700', 20, 'HT0003', '01', 'C0003',
   '滨江新城置业有限公司', '东海商务中心', '一层柱', '东海路 28 号', 'A', 8, 'S001', '0001', 'D003', 'N',
   'Y', 'C35', 'C35', 'C35-01', '180±20', '5-25', 'C35-180±20-5-25-JJ02-JJ07', '', 'Y', 'N', '0')
on conflict do nothing;

insert into PD_ShipA (shipid, addid, addname, addprice) values
  ('PH0000001', 'JJ01', '汽车泵', 25),
  ('PH0000001', 'JJ08', '冬季施工', 10),
  ('PH0000002', 'JJ04', 'P6抗渗', 12),
  ('PH0000003', 'JJ02', '地泵', 15),
  ('PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001', 'JJ01', '汽车泵', 25),
  ('PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '002', 'JJ04', 'P6抗渗', 12),
  ('PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '003', 'JJ02', '地泵', 15),
  ('PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '003', 'JJ07', '膨胀剂', 15)
on conflict do nothing;

insert into PD_ShipC (shipid, carid, empid, qty, addmoney) values
  ('PH0000001', 'B01', 'D005', null, null),
  ('PH0000003', 'B02', 'D006', null, null),
  ('PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001', 'B01', 'D005', null, null),
  ('PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '003', 'B02', 'D006', 20, null)
on conflict do nothing;

-- Trips of today's sheets: quantity = mixed + other + adjustment + return moved + leftover moved
-- + mortar - returned - loss; the net weight is mixed x 2428 (C30) or 2437 (C40) or 2429 (C35),
-- plus mortar x 2000. Each trip leaves the plant (出厂), reaches the site (到达), leaves it (离开)
-- and is back (回厂) in that order, the drive and the unloading taking the time its distance and
-- load need; a truck sets out again only once it is back.
insert into pd_shipb (compid, factid, shipid, bodyno, serino, shipdate, formulaid, formulaid2, shipqty, carid, empid,
  banji, mixqty, pb22, leaveout, backout, adjustqty, pb27, lossqty, leaveqty, backqty, shiptime, atime, ltime, backtime,
  pb23, pb31, memo, updid, updtime) values
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001', 1, 1,
   replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', null, 12, 'C01', 'D001', '1', 12, 0,
   null, null, null, null, null, null, null, '@TODAY 13:15', '@TODAY 13:38', '@TODAY 14:04', '@TODAY 14:27', 29136, null, '', '系统管理员', '@TODAY 14:27'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001', 2, 2,
   replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', 'M7.5-01', 8.3, 'C02', 'D002', '2', 8,
   0.3, null, null, null, null, null, null, null, '@TODAY 13:33', '@TODAY 13:56', '@TODAY 14:18', '@TODAY 14:41', 20024, null, '带砂浆', '系统管理员', '@TODAY 14:41'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001', 3, 3,
   replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C30-01', null, 10, 'C05', 'D007', '1', 8, 0, 1.5,
   0.5, null, null, null, 0.6, null, '@TODAY 13:51', '@TODAY 14:14', '@TODAY 14:38', '@TODAY 15:01', 19424, null, '剩转、退转', '系统管理员', '@TODAY 15:01'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '002', 1, 1,
   replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C40-01', null, 11.5, 'C02', 'D002', '3', 12, 0,
   null, null, null, null, 0.5, null, null, '@TODAY 11:45', '@TODAY 12:20', '@TODAY 12:46', '@TODAY 13:21', 29244, null, '途中损失', '系统管理员', '@TODAY 13:21'),
  ('01', '01', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '002', 2, 2,
   replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C40-01', null, 9, 'C10', 'D012', '3', 8, 0, null,
   null, 0.5, 0.5, null, null, null, '@TODAY 12:03', '@TODAY 12:38', '@TODAY 13:01', '@TODAY 13:36', 19496, 'Y', '调料、补单', '系统管理员', '@TODAY 13:36'),
  ('01', '03', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '003', 1, 1,
   replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C35-01', null, 10, 'C03', 'D003', '1', 10, 0,
   null, null, null, null, null, null, null, '@TODAY 06:45', '@TODAY 07:04', '@TODAY 07:28', '@TODAY 07:47', 24290, null, '', '系统管理员', '@TODAY 07:47'),
  ('01', '03', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '003', 2, 2,
   replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 'C35-01', null, 10, 'C04', 'D004', '2', 10.5, 0,
   null, null, null, null, null, null, 0.5, '@TODAY 07:03', '@TODAY 07:22', '@TODAY 07:46', '@TODAY 08:05', 25504.5, null, '工地退料 0.5', '系统管理员', '@TODAY 08:05')
on conflict do nothing;

update pd_shiph set
  sumqty = (select coalesce(sum(b.shipqty), 0) from pd_shipb b
            where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid),
  shipcount = (select count(*) from pd_shipb b
               where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid)
where saletype = 'SH';
