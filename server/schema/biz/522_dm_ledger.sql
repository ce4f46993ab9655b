-- The stock ledger of the general stores, the batch-number rules with the numbers drawn under them,
-- and each user's filter of the stock query.

-- One row per booked document line and side, written only by the audit of a stock document (and
-- by the post of an opening-stock document). djlx is the document kind: JH receipt, TZ movement,
-- DB transfer, PD count, QZ opening stock; side 1 is the line's own side, 2 the receiving side of
-- a transfer. mclass tells the stock query where the movement counts: S opening, I receipt (and
-- adjustments up), O issue (and adjustments down), R return, B scrap, BR transfer in, BC transfer
-- out. qty is signed in the material's main unit, amt signed; storeid and bno are '' for none.
create table Dm_StockMove (
  djlx varchar(4) not null,
  djbh varchar(30) not null,
  itemid integer not null,
  side varchar(1) not null,
  mclass varchar(2),
  compid varchar(2),
  factid varchar(2),
  whid varchar(10),
  storeid varchar(10),
  matid varchar(30),
  bno varchar(30),
  zzrq @DATETIME,
  qty numeric(18,4),
  amt numeric(18,4),
  primary key (djlx, djbh, itemid, side)
);

create index if not exists IX_Dm_StockMove_Key on Dm_StockMove (compid, factid, whid, storeid, matid, bno, zzrq);

-- The balance of every stock key: the sum of its movements.
create table Dm_StockQty (
  compid varchar(2) not null,
  factid varchar(2) not null,
  whid varchar(10) not null,
  storeid varchar(10) not null,
  matid varchar(30) not null,
  bno varchar(30) not null,
  qty numeric(18,4),
  amt numeric(18,4),
  primary key (compid, factid, whid, storeid, matid, bno)
);

-- Batch-number rules, one per company and kind (进货批号, 调拨批号, 起账批号): date format BnStyle
-- (YYYYMMDD or YYMMDD), prefix bnPerfix, factory code after the prefix when CBFlag is '1', BnNo
-- digits of the running number.
create table Dm_BatchNumberSet (
  compid varchar(2) not null,
  bnType varchar(20) not null,
  BnStyle varchar(10),
  bnPerfix varchar(4),
  CBFlag varchar(1),
  BnNo integer,
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, bnType)
);

-- The running number of each company, kind and stem (prefix, factory code and date).
create table Dm_BatchNumberSerial (
  compid varchar(2) not null,
  bnType varchar(20) not null,
  stem varchar(30) not null,
  lastno integer,
  primary key (compid, bnType, stem)
);

-- Every batch number drawn, with the day it was drawn and where for.
create table Dm_batchNumber (
  compid varchar(2) not null,
  bnType varchar(20) not null,
  BnID varchar(30) not null,
  useDate @DATETIME,
  bnEnable varchar(1),
  factid varchar(2),
  whid varchar(10),
  primary key (compid, bnType, BnID)
);

-- The last filter of the stock query, per company and user.
create table Dm_MatStoreQtyParm (
  compid varchar(2) not null,
  userid varchar(10) not null,
  factid varchar(2),
  ddate @DATETIME,
  whid varchar(10),
  matid varchar(30),
  matName varchar(100),
  BClsID varchar(10),
  MClsID varchar(10),
  SClsID varchar(10),
  TWHID varchar(1),
  TStoreID varchar(1),
  TBNO varchar(1),
  TZData varchar(1),
  primary key (compid, userid)
);
