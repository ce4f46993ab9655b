-- Demonstration fixed assets: a class tree of machinery and transport, the numbering rules of the
-- two plants, and four cards posted this month, one for each depreciation method.
insert into Am_FaClass (idno, pid, clsNO, clsName, clsLevel, enable, compid) values
  ('1', null, '01', '机械设备', '0', '1', '01'),
  ('2', '1', '01', '搅拌设备', '1', '1', '01'),
  ('3', '2', '01', '搅拌主机', '2', '1', '01'),
  ('4', null, '02', '运输设备', '0', '1', '01'),
  ('5', '4', '01', '搅拌车', '1', '1', '01'),
  ('6', '4', '02', '泵车', '1', '1', '01')
on conflict do nothing;
insert into Am_FaIdRule (compid, factid, IdRule, NBit)
select '01', '01', '1', '3' where not exists (select 1 from Am_FaIdRule where compid = '01' and factid = '01');
insert into Am_FaIdRule (compid, factid, IdRule, NBit)
select '01', '02', '3', '4' where not exists (select 1 from Am_FaIdRule where compid = '01' and factid = '02');
insert into Am_Card (compid, FACode, FAName, Fowner, Fuser, bClsID, mClsID, sClsID, Admin, Flocation, FAValue,
  FUseFor, DeptCode, Product, RecDate, WriteDate, isList, DeleteFlag, LeadFlag, DeprMethod, UseYears, SalRate,
  SalValue, YearDepr, MDeprRate, MDepr, SumUse, MUse, UnitDepr, FactValue, DeprSum, DeprMothes, updid, updtime) values
  ('01', '010101001', '一号搅拌主机', '01', '01', '1', '2', '3', 'E003', '一号楼', 120000, '生产', '01', '华达机械',
   '2026-12-01 00:00:00', '2026-12-01 00:00:00', '0', '0', '1', '1', 10, 5, 6000, 9.5, 0.791666666666667, 950,
   null, null, null, 120000, 0, 0, '0001', '2026-12-01 09:00:00'),
  ('01', '010101002', '二号搅拌主机', '01', '01', '1', '2', '3', 'E003', '二号楼', 120000, '生产', '01', '华达机械',
   '2026-12-01 00:00:00', '2026-12-01 00:00:00', '0', '0', '1', '3', 10, 5, 6000, 0.2, 0.0166666666666667, 2000,
   null, null, null, 120000, 0, 0, '0001', '2026-12-01 09:00:00'),
  ('01', '010201001', '搅拌车C01', '01', '01', '4', '5', null, 'E003', '车场', 120000, '运输', '01', '重汽销售',
   '2026-12-01 00:00:00', '2026-12-01 00:00:00', '0', '0', '1', '4', 10, 5, 6000, 0.181818181818182,
   0.0151515151515152, 1727.27272727273, null, null, null, 120000, 0, 0, '0001', '2026-12-01 09:00:00'),
  ('01', '010202001', '泵车P01', '01', '01', '4', '6', null, 'E003', '车场', 120000, '泵送', '01', '重汽销售',
   '2026-12-01 00:00:00', '2026-12-01 00:00:00', '0', '0', '1', '2', null, 5, 6000, null, null, 1140,
   100000, 1000, 1.14, 120000, 0, 0, '0001', '2026-12-01 09:00:00')
on conflict do nothing;
