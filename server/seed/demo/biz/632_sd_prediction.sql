-- Three cases of the headquarters: two still being worked out and one submitted for evaluation,
-- each with its expected deliveries and the payments of each month's deliveries.
insert into Sd_Order_Prediction (ordid, compid, ordfactid, ordtype, Custid, custName, EngName, SendAddr, LinkMan,
  LinkTel, workpart, empid, orddate, ordtxdate, ordh38, relastdate, reFlag, crDefault, ordqty, ordamt, Introducer,
  IntroFee, placetype, ordh39, paydate, payment, payType, payPercent, status, taxtype, taxratio, sured, ordchk,
  closed, EvFlag, evTime) values
  ('AJ2611050001', '01', '01', '01', 'C0001', '华东建设工程有限公司', '虹桥商务园三期', '申长路 800 号', '王建国',
   '13901000001', '地下室底板', 'S001', '20261105', '20261105', '20270630', '20261111', '1', '1', 2300, 820000, '',
   null, '02', '月底', '20270731', '次月付上月 70%，余款完工后三个月内付清', '次月付本月', 70, '07', '2', 5.00, '0',
   'N', '0', '0', 0),
  ('AJ2611200001', '01', '01', '01', 'C0002', '锦城房地产开发有限公司', '锦城花园二期', '南京西路 260 号', '李明',
   '13902000002', '主体结构', 'S002', '20261120', '20261120', '20270930', '20261126', '0', '0', 3000, 1095000, '钱进',
   2.00, '02', '25', '20271031', '按月结算', '次月付本月', 70, '07', '2', 5.00, '0', 'N', '0', '1', 1),
  ('AJ2612010001', '01', '03', '01', 'C0004', '城建市政工程公司', '北环路二期管廊', '北环路 520 号', '赵强',
   '13904000004', '管廊侧墙', 'S003', '20261201', '20261201', '20270531', '20261207', '1', '1', 1000, 340000, '',
   null, '03', '月底', '20270630', '', '次月付本月', 70, '07', '2', 5.00, '0', 'N', '0', '0', 0)
on conflict do nothing;

insert into Sd_Order_GoodsMx (OrderID, yymm, tqd, qty, price, amt, updid, updtime)
select 'AJ2611050001', '202611', 'C30', 800, 350, 280000, '0001', '2026-11-05 10:00:00'
where not exists (select 1 from Sd_Order_GoodsMx where OrderID = 'AJ2611050001' and yymm = '202611');
insert into Sd_Order_GoodsMx (OrderID, yymm, tqd, qty, price, amt, updid, updtime)
select 'AJ2611050001', '202612', 'C35', 1500, 360, 540000, '0001', '2026-11-05 10:00:00'
where not exists (select 1 from Sd_Order_GoodsMx where OrderID = 'AJ2611050001' and yymm = '202612');
insert into Sd_Order_GoodsMx (OrderID, yymm, tqd, qty, price, amt, updid, updtime)
select 'AJ2611200001', '202612', 'C30', 1200, 365, 438000, '0001', '2026-11-20 14:00:00'
where not exists (select 1 from Sd_Order_GoodsMx where OrderID = 'AJ2611200001' and yymm = '202612');
insert into Sd_Order_GoodsMx (OrderID, yymm, tqd, qty, price, amt, updid, updtime)
select 'AJ2611200001', '202701', 'C30', 1800, 365, 657000, '0001', '2026-11-20 14:00:00'
where not exists (select 1 from Sd_Order_GoodsMx where OrderID = 'AJ2611200001' and yymm = '202701');
insert into Sd_Order_GoodsMx (OrderID, yymm, tqd, qty, price, amt, updid, updtime)
select 'AJ2612010001', '202612', 'C30', 1000, 340, 340000, '0001', '2026-12-01 09:00:00'
where not exists (select 1 from Sd_Order_GoodsMx where OrderID = 'AJ2612010001' and yymm = '202612');

insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt, updid, updtime)
select 'AJ2611050001', '202611', '202612', 31, 70, 196000, '0001', '2026-11-05 10:10:00'
where not exists (select 1 from Sd_Order_PayMx where OrderID = 'AJ2611050001' and yymm = '202611' and pyymm = '202612');
insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt, updid, updtime)
select 'AJ2611050001', '202611', '202703', 31, 30, 84000, '0001', '2026-11-05 10:10:00'
where not exists (select 1 from Sd_Order_PayMx where OrderID = 'AJ2611050001' and yymm = '202611' and pyymm = '202703');
insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt, updid, updtime)
select 'AJ2611050001', '202612', '202701', 31, 70, 378000, '0001', '2026-11-05 10:10:00'
where not exists (select 1 from Sd_Order_PayMx where OrderID = 'AJ2611050001' and yymm = '202612' and pyymm = '202701');
insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt, updid, updtime)
select 'AJ2611200001', '202612', '202701', 25, 70, 306600, '0001', '2026-11-20 14:10:00'
where not exists (select 1 from Sd_Order_PayMx where OrderID = 'AJ2611200001' and yymm = '202612' and pyymm = '202701');
insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt, updid, updtime)
select 'AJ2611200001', '202612', '202702', 25, 30, 131400, '0001', '2026-11-20 14:10:00'
where not exists (select 1 from Sd_Order_PayMx where OrderID = 'AJ2611200001' and yymm = '202612' and pyymm = '202702');
insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt, updid, updtime)
select 'AJ2611200001', '202701', '202702', 25, 100, 657000, '0001', '2026-11-20 14:10:00'
where not exists (select 1 from Sd_Order_PayMx where OrderID = 'AJ2611200001' and yymm = '202701' and pyymm = '202702');
insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt, updid, updtime)
select 'AJ2612010001', '202612', '202701', 31, 100, 340000, '0001', '2026-12-01 09:10:00'
where not exists (select 1 from Sd_Order_PayMx where OrderID = 'AJ2612010001' and yymm = '202612' and pyymm = '202701');
