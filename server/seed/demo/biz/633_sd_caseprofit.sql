-- Evaluation parameters for plants 03 and 04, and the three stages of the case evaluation: case
-- AJ2612010001 (plant 03) estimated, AJ2611200001 accepted with the contract made from it, and
-- AJ2611050001 rejected once, back to not submitted.
insert into Sd_Order_ParmC (compid, factid, yymm, msxc, jbcyn, mfhy) values
  ('01', '03', '202601', 2.5, 8, 0.3),
  ('01', '04', '202601', 2.8, 9, 0.35)
on conflict do nothing;
insert into SD_BorrowCar (idno, compid, factid, bdate, beng, car) values
  ('01', '01', '03', '20260101', 12, 8),
  ('02', '01', '04', '20260101', 13, 9)
on conflict do nothing;
insert into SD_Rate (idno, bdate, idvalue) values ('01', '20260101', 4.35) on conflict do nothing;
insert into SD_FixFees (idno, ctype, idname, idvalue) values
  ('01', '固定费用', '设备折旧', 6),
  ('02', '固定费用', '管理费用', 4)
on conflict do nothing;
insert into SD_Wkfpb (tbh, hntbh, hkfpb, wkfpb) values
  ('C30', 'C30', 'C30-01', 'C30-01')
on conflict do nothing;

-- The estimate of AJ2612010001 as the server writes it: C30 1,000 m3 at 340, paid a month later.
insert into Sd_OrderProfit (ordid, compid, ybbl, dcjl, ygyj, qtbdfy, ywjj, phfy, longname, custid, shdz, sgbw,
  ghqja, ghqjb, ordqty, mfhy, msxc, jbcyn, jbcyy, bcyy, ljyy, ljyycb, mfyhcb, ygwjbfl, ygwjcfl, ygwjbfy, ygwjcfy,
  bdfy, zdysk, xybl, pjzzts, zl, cklxzc, hzzgs, hzzfl, hzzje, hzggs, hzgfl, hzgje, thkflr, mfhl, twkflr, wkfhl,
  updid, updtime) values
  ('AJ2612010001', '01', 50, 15, 7.6, 2, 3, 0, '城建市政工程公司', 'C0004', '北环路 520 号', '管廊侧墙',
   '202612', '202612', 1000, 0.3, 2.5, 8, 1500, 150, 1650, 12540, 12.54, 0, 0, 0, 0,
   17540, 340000, 100, 31, 1.03, 1232.5, 0, 0, 0, 1, 1500, 510000, 312460, 312.46, 312460, 312.46,
   '0001', '2026-12-02 10:00:00')
on conflict do nothing;
insert into Sd_Order_CostMx (ordid, stgid, uniprice, qty, hamt, wamt, gdfy, bdfy, qtybl, hkflr, wkflr, thkflr, twkflr) values
  ('AJ2612010001', 'C30', 340, 1000, 0, 0, 10, 17.54, 100, 312.46, 312.46, 312460, 312460)
on conflict do nothing;

-- AJ2611200001 accepted: its contract, unconfirmed, with one line for its grade.
update Sd_Order_Prediction set EvFlag = '2' where ordid = 'AJ2611200001' and EvFlag = '1';
insert into SD_Ordh (ordid, compid, updid, updtime, Custid, custName, EngName, ordfactid, ordtype, SendAddr,
  LinkMan, LinkTel, ordh42, workpart, empid, orddate, ordtxdate, ordh38, relastdate, reFlag, ourordid, maxqty,
  ordqty, ordamt, Introducer, IntroFee, ordh45, placetype, ordh39, paydate, payment, payType, payPercent, status,
  taxtype, taxratio, sured, ordchk, closed, EvFlag)
select ordid, compid, '0001', '2026-11-28 09:00:00', Custid, custName, EngName, ordfactid, ordtype, SendAddr,
  LinkMan, LinkTel, ordh42, workpart, empid, orddate, ordtxdate, ordh38, relastdate, reFlag, ourordid, maxqty,
  ordqty, ordamt, Introducer, IntroFee, ordh45, placetype, ordh39, paydate, payment, payType, payPercent, status,
  taxtype, taxratio, sured, 'N', '0', '2'
from Sd_Order_Prediction p where ordid = 'AJ2611200001'
  and not exists (select 1 from SD_Ordh h where h.ordid = p.ordid);
insert into SD_ordb (ordid, stgid, strength, uniprice, qty) values ('AJ2611200001', 'C30', 'C30', 365, 3000)
on conflict do nothing;
insert into SD_ordg (ordid, factid, begdate, regid, distance) values ('AJ2611200001', '01', '20261120', 'A', 12)
on conflict do nothing;

-- AJ2611050001 rejected after its first submission.
update Sd_Order_Prediction set evTime = 1 where ordid = 'AJ2611050001' and coalesce(evTime, 0) = 0;
insert into Sd_Order_Pred_History (ordfactid, OrdID, EvFlag, EvTime, perMemo, PreMan, Pretime, compid, Custid,
  custName, EngName, SendAddr, workpart, empid, orddate, ordh38, ordqty, ordamt, Introducer, IntroFee, payment,
  payType)
select ordfactid, ordid, '1', 1, '单价偏低，付款周期过长，请与客户重新协商后再送审', 'D001', '2026-11-08 15:30:00', compid,
  Custid, custName, EngName, SendAddr, workpart, empid, orddate, ordh38, ordqty, ordamt, Introducer, IntroFee,
  payment, payType
from Sd_Order_Prediction p where ordid = 'AJ2611050001'
  and not exists (select 1 from Sd_Order_Pred_History h where h.OrdID = p.ordid);
