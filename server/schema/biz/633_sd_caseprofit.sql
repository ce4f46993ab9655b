-- Profit evaluation of the cases (Sd_Order_Prediction): one estimate row a case with the inputs
-- typed by the user (ybbl pump share %, dcjl one-way km, ygyj fuel price, qtbdfy other variable
-- costs per m3, ywjj sales bonus per m3, ygwjbfl/ygwjcfl borrowed pump/truck m3) and the results
-- written by PSd_GetOrderInfo, money and quantities to 2 decimals, shares (xybl) in %.
create table Sd_OrderProfit (
  ordid varchar(30) not null,
  compid varchar(2),
  ybbl numeric(18,2),
  dcjl numeric(18,2),
  ygyj numeric(18,2),
  qtbdfy numeric(18,2),
  ywjj numeric(18,2),
  phfy numeric(18,2),
  longname varchar(100),
  custid varchar(12),
  shdz varchar(200),
  sgbw varchar(200),
  ghqja varchar(6),
  ghqjb varchar(6),
  ordqty numeric(18,2),
  mfhy numeric(18,2),
  msxc numeric(18,2),
  jbcyn numeric(18,2),
  jbcyy numeric(18,2),
  bcyy numeric(18,2),
  ljyy numeric(18,2),
  ljyycb numeric(18,2),
  mfyhcb numeric(18,2),
  ygwjbfl numeric(18,2),
  ygwjcfl numeric(18,2),
  ygwjbfy numeric(18,2),
  ygwjcfy numeric(18,2),
  bdfy numeric(18,2),
  zdysk numeric(18,2),
  xybl numeric(18,2),
  pjzzts numeric(18,2),
  zl numeric(18,2),
  cklxzc numeric(18,2),
  hzzgs integer,
  hzzfl numeric(18,2),
  hzzje numeric(18,2),
  hzggs integer,
  hzgfl numeric(18,2),
  hzgje numeric(18,2),
  thkflr numeric(18,2),
  mfhl numeric(18,2),
  twkflr numeric(18,2),
  wkfhl numeric(18,2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (ordid)
);

-- Per grade of the case's deliveries: average price, mix cost with (hamt) and without (wamt) slag
-- powder, fixed (gdfy) and variable (bdfy) costs per m3, share of the quantity (qtybl, %), profit
-- per m3 (hkflr, wkflr) and in total (thkflr, twkflr).
create table Sd_Order_CostMx (
  ordid varchar(30) not null,
  stgid varchar(20) not null,
  uniprice numeric(18,2),
  qty numeric(18,2),
  hamt numeric(18,2),
  wamt numeric(18,2),
  gdfy numeric(18,2),
  bdfy numeric(18,2),
  qtybl numeric(18,2),
  hkflr numeric(18,2),
  wkflr numeric(18,2),
  thkflr numeric(18,2),
  twkflr numeric(18,2),
  primary key (ordid, stgid)
);

-- Price per tonne of each material of the case's mixes.
create table Sd_Order_MatPrice (
  ordid varchar(30) not null,
  matid varchar(30) not null,
  price numeric(18,2),
  primary key (ordid, matid)
);

-- Mix cost lines per grade: sfhkf '1' the mix with slag powder, '0' without; qty kg per m3, price
-- per tonne, amt = qty x price / 1000.
create table Sd_Order_CostSum (
  ordid varchar(30) not null,
  sfhkf varchar(1) not null,
  tqd varchar(20) not null,
  formulaid varchar(30),
  matid varchar(30) not null,
  matname varchar(100),
  qty numeric(18,2),
  price numeric(18,2),
  amt numeric(18,2),
  primary key (ordid, sfhkf, tqd, matid)
);

-- Rejections of submitted cases: the case's flag and submission count, the opinion, the evaluator
-- (an employee number), the time, and a copy of the case header.
create table Sd_Order_Pred_History (
  id @AUTOID,
  ordfactid varchar(2),
  OrdID varchar(20) not null,
  EvFlag varchar(1),
  EvTime integer,
  perMemo varchar(1000),
  PreMan varchar(20),
  Pretime @DATETIME,
  compid varchar(2),
  Custid varchar(12),
  custName varchar(100),
  EngName varchar(100),
  SendAddr varchar(200),
  workpart varchar(200),
  empid varchar(20),
  orddate varchar(8),
  ordh38 varchar(8),
  ordqty numeric(18,2),
  ordamt numeric(18,2),
  Introducer varchar(50),
  IntroFee numeric(12,2),
  payment varchar(200),
  payType varchar(20)
);

create index if not exists ix_sd_order_pred_history on Sd_Order_Pred_History (OrdID, EvTime);

-- Evaluation parameters: the mixes of a grade with (hkfpb) and without (wkfpb) slag powder (QS_BOM
-- numbers of the case's plant), fixed costs per m3 (ctype 固定费用), financing rates (annual %) and
-- borrowed pump/truck prices per m3 from bdate (yyyyMMdd) on, and the fuel defaults of a plant from
-- month yymm on.
create table SD_Wkfpb (
  tbh varchar(20) not null,
  hntbh varchar(30),
  hkfpb varchar(30),
  wkfpb varchar(30),
  primary key (tbh)
);

create table SD_FixFees (
  idno varchar(10) not null,
  ctype varchar(20),
  idname varchar(50),
  idvalue numeric(18,2),
  primary key (idno)
);

create table SD_Rate (
  idno varchar(10) not null,
  bdate varchar(8),
  idvalue numeric(18,4),
  primary key (idno)
);

create table SD_BorrowCar (
  idno varchar(10) not null,
  compid varchar(2),
  factid varchar(2),
  bdate varchar(8),
  beng numeric(18,2),
  car numeric(18,2),
  primary key (idno)
);

create table Sd_Order_ParmC (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  msxc numeric(18,2),
  jbcyn numeric(18,2),
  mfhy numeric(18,2),
  primary key (compid, factid, yymm)
);

-- A customer's initial evaluations, line by line with the text of the option chosen.
create view VSd_CustEvaluate as
select z.custID as custid, z.djbh, z.ddate, m.IDNO as idno, m.IDType as idtype, m.IDDesc as iddesc,
  m.idmark, x.SIDDesc as siddesc, m.IdScore as idscore
from CRM_CustEvaluateZd z
join CRM_CustEvaluateMx m on m.djbh = z.djbh
left join CRM_EvaluateMx x on x.sidno = m.idresult
where z.cType = '1';
