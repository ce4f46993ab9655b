-- Products of the price list with their plant prices of the last two months, surcharge items and
-- the salesmen's plans.
insert into sd_Price (stgid, strength, stdprice, sugprice, compid) values
  ('C15', 'C15', 300, 290, '01'),
  ('C20', 'C20', 320, 310, '01'),
  ('C25', 'C25', 340, 330, '01'),
  ('C30', 'C30', 365, 355, '01'),
  ('C35', 'C35', 390, 380, '01'),
  ('C40', 'C40', 420, 410, '01'),
  ('C45', 'C45', 450, 440, '01'),
  ('C50', 'C50', 485, 475, '01')
on conflict do nothing;

insert into SD_PriceA (stgid, factid, yyyymm, ndprice, fprice, sprice, lprice, memo) values
  ('C25', '03', '202611', 335, 350, 355, 365, ''),
  ('C25', '04', '202611', 338, 353, 358, 368, ''),
  ('C30', '03', '202611', 360, 375, 380, 390, ''),
  ('C30', '04', '202611', 362, 377, 382, 392, ''),
  ('C30', '03', '202612', 365, 380, 385, 395, '冬季'),
  ('C30', '04', '202612', 367, 382, 387, 397, '冬季'),
  ('C35', '03', '202612', 390, 405, 410, 420, '冬季')
on conflict do nothing;

insert into sd_addPrice (ADDID, ADDNAME, ADDMONEY, ADDCLASS, compid) values
  ('JJ01', '汽车泵', 25, '泵车加价', '01'),
  ('JJ02', '地泵', 15, '泵车加价', '01'),
  ('JJ03', '细石', 10, '掺料加价', '01'),
  ('JJ04', 'P6抗渗', 12, '抗渗加价', '01'),
  ('JJ05', 'P8抗渗', 18, '抗渗加价', '01'),
  ('JJ06', '早强剂', 8, '药剂加价', '01'),
  ('JJ07', '膨胀剂', 15, '特殊材料加价', '01'),
  ('JJ08', '冬季施工', 10, '其他加价', '01')
on conflict do nothing;

insert into SD_SalePlan (YYYYMM, EmpID, EmpName, SaleQty, SaleMoney, compid) values
  ('202611', 'S001', '', 12000, 4300000, '01'),
  ('202611', 'S002', '', 9000, 3200000, '01'),
  ('202612', 'S001', '', 10000, 3650000, '01'),
  ('202612', 'S002', '', 8000, 2900000, '01'),
  ('202612', 'S003', '', 6000, 2150000, '01'),
  ('202612', 'S004', '', 5000, 1800000, '01')
on conflict do nothing;

-- The plan shows the salesmen's names as the employee list has them.
update SD_SalePlan set EmpName = (select empname from hr_employee where hr_employee.empid = SD_SalePlan.EmpID)
  where EmpName = '' and exists (select 1 from hr_employee where hr_employee.empid = SD_SalePlan.EmpID);
