-- Demonstration repairs: standard repair items with their hours, a three-level category tree, and
-- repair requests with inspection lines for the demo vehicles, the first one already turned into
-- an in-house repair order.
insert into vf_wxxm (compid, wxxm, xmmc, xmjb, bzgs) values
  ('01', 'X001', '更换机油及机油滤芯', '1', 1.5),
  ('01', 'X002', '更换轮胎', '1', 2),
  ('01', 'X003', '检修刹车系统', '2', 3),
  ('01', 'X004', '检修搅拌罐减速机', '3', 6),
  ('01', 'X005', '检修泵送液压系统', '3', 8)
on conflict do nothing;

insert into vf_wxlb (compid, lbdm, lbmc, pid) values
  ('01', '01', '底盘', null),
  ('01', '0101', '制动系统', '01'),
  ('01', '010101', '刹车片', '0101'),
  ('01', '010102', '制动气路', '0101'),
  ('01', '0102', '行走系统', '01'),
  ('01', '010201', '轮胎', '0102'),
  ('01', '02', '上装', null),
  ('01', '0201', '搅拌系统', '02'),
  ('01', '020101', '减速机', '0201'),
  ('01', '0202', '泵送系统', '02'),
  ('01', '020201', '液压油缸', '0202')
on conflict do nothing;

insert into Vf_SbbxZd (bxdh, bxrq, factid, sscb, sbbm, sblx, sjgh, xslc, ssfl, gzss, jcrq, wcrq, ygts, ygss,
  wxdl, wxzl, wxxl, qxsm, jxsm, wxzg, dqzt, jjcd, zdlx, djbh, compid, updid, updtime) values
  ('01BX261210001', '2026-12-10 00:00:00', '01', '01', 'C01', '1', 'D001', 85200, 10450, 2310,
   '2026-12-10 08:00:00', '2026-12-11 10:30:00', 3, 2, '01', '0101', '010101', '刹车时车身跑偏', '左前刹车片磨损到限',
   'E003', '02', '02', '1', '01CW261210001', '01', '0001', '2026-12-10 09:00:00'),
  ('01BX261214001', '2026-12-14 00:00:00', '01', '01', 'C03', '1', 'D003', 64010, 8120, 1850,
   '2026-12-15 08:00:00', '2026-12-15 16:00:00', 1, 0, '02', '0201', '020101', '搅拌罐转动异响', '减速机轴承缺油',
   'E003', '01', '01', null, null, '01', '0001', '2026-12-14 10:00:00'),
  ('01BX261215001', '2026-12-15 00:00:00', '01', '01', 'B01', '2', 'D005', 40300, 25600, 3020,
   '2026-12-16 08:00:00', '2026-12-17 12:00:00', 3, 4, '02', '0202', '020201', '泵送压力不足', '主油缸密封件老化',
   'E003', '01', '03', null, null, '01', '0001', '2026-12-15 11:00:00')
on conflict do nothing;

insert into Vf_SbbxMx (bxdh, itemid, jxry, wxxm, bzgs, jcgs, jcnr, gskh) values
  ('01BX261210001', 1, 'E003', 'X003', 3, 3.5, '检查刹车片及制动鼓', null),
  ('01BX261210001', 2, 'E003', 'X002', 2, 2, '检查左前轮胎', null),
  ('01BX261214001', 1, 'E003', 'X004', 6, 5, '检查减速机油位及轴承', null),
  ('01BX261215001', 1, 'E003', 'X005', 8, null, '检查主油缸及液压管路', null),
  ('01BX261215001', 2, 'D005', 'X001', 1.5, null, '检查机油', null)
on conflict do nothing;

insert into Vf_SbwxZd (wxdh, djlx, jaf, bxdh, bxrq, factid, sscb, sbbm, sjgh, sblx, gzss, ssfl, xslc, qxsm, wxdl,
  wxzl, wxxl, jcrq, wcrq, ygts, ygss, wxzg, dqzt, jjcd, zdlx, djbh, jxsm, cwwxzg, cwwxjd, compid, updid, updtime) values
  ('01CW261210001', '1', '0', '01BX261210001', '2026-12-10 00:00:00', '01', '01', 'C01', 'D001', '1', 2310, 10450,
   85200, '刹车时车身跑偏', '01', '0101', '010101', '2026-12-10 08:00:00', '2026-12-11 10:30:00', 3, 2, 'E003', '02',
   '02', '1', '01CW261210001', '左前刹车片磨损到限', 'E003', '02', '01', '0001', '2026-12-10 09:05:00')
on conflict do nothing;
