-- Demonstration asset movements: two more cards (an old mixer, scrapped, and a second pump truck,
-- sold), the first mixer issued to its keeper and the truck C01 issued and returned, an audited
-- transfer of the truck to the first branch plant, a stock-take of the head plant, a scrapping and
-- a sale.
insert into Am_Card (compid, FACode, FAName, Fowner, Fuser, bClsID, mClsID, sClsID, Admin, Flocation, FAValue,
  FUseFor, DeptCode, Product, RecDate, WriteDate, isList, DeleteFlag, LeadFlag, DeprMethod, UseYears, SalRate,
  SalValue, YearDepr, MDeprRate, MDepr, FactValue, DeprSum, DeprMothes, updid, updtime) values
  ('01', '010101003', '旧搅拌主机', '01', '01', '1', '2', '3', 'E003', '旧料场', 80000, '生产', '01', '华达机械',
   '2026-12-01 00:00:00', '2026-12-01 00:00:00', '0', '1', '1', '1', 10, 5, 4000, 9.5, 0.791666666666667,
   633.333333333333, 80000, 0, 0, '0001', '2026-12-01 09:00:00'),
  ('01', '010202002', '泵车P02', '01', '01', '4', '6', null, 'E003', '车场', 150000, '泵送', '01', '重汽销售',
   '2026-12-01 00:00:00', '2026-12-01 00:00:00', '0', '1', '1', '3', 10, 5, 7500, 0.2, 0.0166666666666667,
   2500, 150000, 0, 0, '0001', '2026-12-01 09:00:00')
on conflict do nothing;

insert into Am_Dispatcher (compid, FaCode, optType, ddate, NewOwner, NewLocation, Dis_Resason, Remark, updid, updtime)
select '01', '010101001', '发放', '@TODAY-20', 'E003', '一号楼', '投产使用', '', '0001', '@TODAY-20'
where not exists (select 1 from Am_Dispatcher where compid = '01' and FaCode = '010101001');
insert into Am_Dispatcher (compid, FaCode, optType, ddate, NewOwner, NewLocation, Dis_Resason, Remark, updid, updtime)
select '01', '010201001', '发放', '@TODAY-15', 'D001', '车场', '出车', '', '0001', '@TODAY-15'
where not exists (select 1 from Am_Dispatcher where compid = '01' and FaCode = '010201001');
insert into Am_Dispatcher (compid, FaCode, optType, ddate, NewOwner, NewLocation, Dis_Resason, Remark, updid, updtime)
select '01', '010201001', '收回', '@TODAY-6', 'E003', '车场', '调拨前收回', '', '0001', '@TODAY-6'
where not exists (select 1 from Am_Dispatcher where compid = '01' and FaCode = '010201001' and optType = '收回');
update Am_Card set LeadFlag = '0', Admin = 'E003', Flocation = '一号楼'
where compid = '01' and FACode = '010101001' and LeadFlag = '1';

insert into Am_TransferZd (djbh, ddate, zzrq, compid, updid, updtime, shry, shrq, shjg, bzxx) values
  ('01ZD0001', '@TODAY-5', '@TODAY-5', '01', '0001', '@TODAY-5', '0001', '@TODAY-4', '1', '搅拌车调往一分厂')
on conflict do nothing;
insert into Am_TransferMx (djbh, FaCode, FactIDOld, FactIDNew, DeptIDOld, DeptIDNew, OwnerOld, OwnerNew,
  LocationOld, LocationNew, ChangeOwner, remark)
select '01ZD0001', '010201001', '01', '03', '01', '05', 'E003', 'D001', '车场', '一分厂车场', '0', ''
where not exists (select 1 from Am_TransferMx where djbh = '01ZD0001');

insert into Am_CheckZd (djbh, pdrq, zzrq, factid, pdry, jdry, pdfs, isList, isListOnly, bzxx, compid, updid, updtime) values
  ('01ZP0001', '@TODAY-2', '@TODAY-2', '01', 'E001', 'E002', '1', '0', '0', '月底盘点', '01', '0001', '@TODAY-2')
on conflict do nothing;
insert into Am_CheckMx (djbh, FaCode, FOwner, FUser, DeptID, Admin, state, remark)
select '01ZP0001', FACode, Fowner, Fuser, DeptCode, Admin, '正常', ''
from Am_Card
where compid = '01' and Fuser = '01' and DeleteFlag = '0' and isList = '0'
  and not exists (select 1 from Am_CheckMx where djbh = '01ZP0001');

insert into Am_Reduce (compid, FaCode, ddate, OptType, CLMoney, CLMan, SHMan, Reason, DJBH, updid, updtime)
select '01', '010101003', '@TODAY-3', '报废', 500, 'E001', 'E002', '主轴断裂无法修复', '', '0001', '@TODAY-3'
where not exists (select 1 from Am_Reduce where compid = '01' and FaCode = '010101003');
insert into Am_Reduce (compid, FaCode, ddate, OptType, CLMoney, CLMan, SHMan, Reason, DJBH, updid, updtime)
select '01', '010202002', '@TODAY-1', '出售', 80000, 'E001', 'E002', '设备更新', '', '0001', '@TODAY-1'
where not exists (select 1 from Am_Reduce where compid = '01' and FaCode = '010202002');
