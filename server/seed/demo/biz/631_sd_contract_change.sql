-- A recorded change of HT0002 (its price raised), bans on two contracts, and the monthly
-- shipping forecast of HT0003 at the first plant for the rest of the year.
insert into sd_Ordhtx (ordtxid, ordid, otxmemo, ordtxdate, updid, updtime, compid, ordfactid, ordtype, custid,
  custname, EngName, SendAddr, workpart, linkman, linktel, ordh42, empid, orddate, ordh38, maxqty, ordqty, ordamt,
  IntroFee, ordh45, placetype, ordh39, payment, status, payType, paypercent) values
  ('HT0002-001', 'HT0002', '单价调整', '20261101', '0001', '2026-11-01 09:30:00', '01', '01', '01', 'C0002',
   '锦城房地产开发有限公司', '临港大道改造', '临港大道 500 号', '桥墩承台', '李明', '13902000002', null, 'S002',
   '20260915', '20271130', null, 5000, 2100000, 3.00, null, '03', '25', '按月结算，付款比例 70%', '07', '次月付本月', 70)
on conflict do nothing;

insert into SD_OrdForbid (ordid, ddate, typeflag, memo, useing)
select 'HT0001', '20261231', '1', '十月份货款未按时支付', '1'
where not exists (select 1 from SD_OrdForbid where ordid = 'HT0001' and typeflag = '1');
insert into SD_OrdForbid (ordid, ddate, typeflag, memo, useing)
select 'HT0003', '20261130', '2', '施工许可证未提交', '0'
where not exists (select 1 from SD_OrdForbid where ordid = 'HT0003' and typeflag = '2');

insert into SD_ords (ordid, strength, uniprice, saleyymm, saleqty, saleamt)
select 'HT0003', 'C35', 390, '202610', 600, 234000
where not exists (select 1 from SD_ords where ordid = 'HT0003' and strength = 'C35' and saleyymm = '202610');
insert into SD_ords (ordid, strength, uniprice, saleyymm, saleqty, saleamt)
select 'HT0003', 'C35', 390, '202611', 900, 351000
where not exists (select 1 from SD_ords where ordid = 'HT0003' and strength = 'C35' and saleyymm = '202611');
insert into SD_ords (ordid, strength, uniprice, saleyymm, saleqty, saleamt)
select 'HT0003', 'C35', 390, '202612', 1200, 468000
where not exists (select 1 from SD_ords where ordid = 'HT0003' and strength = 'C35' and saleyymm = '202612');
