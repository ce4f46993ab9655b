-- The group: the headquarters (seeded as factory 01), a subsidiary and two branch plants.
update pub_factory set factlongname = '宏远混凝土集团总部', director = '周国平', addr = '城南路 88 号',
  tel = '0571-80000001' where factid = '01' and factlongname is null;
insert into pub_factory (compid, factid, factname, factlongname, director, addr, tel, factprop) values
  ('01', '02', '子公司', '宏远混凝土有限公司', '林志强', '滨江路 12 号', '0571-80000002', 2),
  ('01', '03', '一分厂', '宏远混凝土集团第一搅拌站', '高建华', '北环路 301 号', '0571-80000003', 3),
  ('01', '04', '二分厂', '宏远混凝土集团第二搅拌站', '马卫东', '西郊工业园 6 号', '0571-80000004', 3)
on conflict do nothing;
