-- Sales contract headers. ordid is the first column: the audit passes the list's first column.
-- Dates are eight-digit YYYYMMDD text. ordtype '01' signed, '02' cash, '03' sundry, '04' client
-- supplies the materials. ordchk 'N'/'Y' confirmed (set by AuditBill), closed '0'/'1' (set by the
-- closing screen only); dispatch is offered a contract while ordchk = 'Y' and closed = '0'.
-- reFlag, sured '0'/'1'; EvFlag the submission state shared with the prospective contracts.
-- ordh42 mobile and ordh45 overage ratio (%) are copied by the change history.
create table SD_Ordh (
  ordid varchar(12) not null,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  Custid varchar(12),
  custName varchar(100),
  EngName varchar(100),
  ordfactid varchar(2),
  ordtype varchar(2),
  SendAddr varchar(200),
  LinkMan varchar(50),
  LinkTel varchar(50),
  ordh42 varchar(50),
  workpart varchar(200),
  empid varchar(20),
  orddate varchar(8),
  ordtxdate varchar(8),
  ordh38 varchar(8),
  relastdate varchar(8),
  reFlag varchar(1),
  ourordid varchar(12),
  maxqty numeric(18,2),
  ordqty numeric(18,2),
  ordamt numeric(18,2),
  Introducer varchar(50),
  IntroFee numeric(12,2),
  ordh45 numeric(8,2),
  placetype varchar(2),
  ordh39 varchar(10),
  paydate varchar(8),
  payment varchar(200),
  payType varchar(20),
  payPercent numeric(8,2),
  status varchar(2),
  taxtype varchar(2),
  taxratio numeric(8,2),
  sured varchar(1),
  ordchk varchar(1),
  closed varchar(1),
  EvFlag varchar(1),
  primary key (ordid)
);

create index if not exists ix_sd_ordh_date on SD_Ordh (compid, orddate);

-- Grades of a contract with their prices without pumping; FactQty is written by the sales
-- confirmation.
create table SD_ordb (
  ordid varchar(12) not null,
  stgid varchar(12) not null,
  strength varchar(50),
  uniprice numeric(12,2),
  qty numeric(18,2),
  FactQty numeric(18,2),
  primary key (ordid, stgid)
);

-- Surcharges of a contract.
create table SD_ordc (
  ordid varchar(12) not null,
  addid varchar(12) not null,
  addname varchar(50),
  addmoney numeric(12,2),
  primary key (ordid, addid)
);

-- Distance of the site from each plant, from begdate on; the distance in force for a plant on a
-- day is its line with the latest begdate not after that day. regid zone 'A' to 'D'.
create table SD_ordg (
  ordid varchar(12) not null,
  factid varchar(2) not null,
  begdate varchar(8) not null,
  regid varchar(1),
  distance numeric(10,2),
  primary key (ordid, factid, begdate)
);
