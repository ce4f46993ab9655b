-- Change history of the contracts: one row per recorded change, written by vrt_gentxid with a
-- copy of the contract header as it stood after the change. ordtxid is the contract number, "-"
-- and a serial of three digits per contract (HT0001-001, HT0001-002, ...).
create table sd_Ordhtx (
  ordtxid varchar(20) not null,
  ordid varchar(12) not null,
  otxmemo varchar(200),
  ordtxdate varchar(8),
  updid varchar(10),
  updtime @DATETIME,
  compid varchar(2),
  ordfactid varchar(2),
  ordtype varchar(2),
  custid varchar(12),
  custname varchar(100),
  EngName varchar(100),
  SendAddr varchar(200),
  workpart varchar(200),
  linkman varchar(50),
  linktel varchar(50),
  ordh42 varchar(50),
  empid varchar(20),
  orddate varchar(8),
  ordh38 varchar(8),
  maxqty numeric(18,2),
  ordqty numeric(18,2),
  ordamt numeric(18,2),
  IntroFee numeric(12,2),
  ordh45 numeric(8,2),
  placetype varchar(2),
  ordh39 varchar(10),
  payment varchar(200),
  status varchar(2),
  payType varchar(20),
  paypercent numeric(8,2),
  primary key (ordtxid)
);

create index if not exists ix_sd_ordhtx_ordid on sd_Ordhtx (ordid);

-- Shipping bans on contracts. ddate the shipping cut-off date (YYYYMMDD); typeflag '1'
-- receivables not paid on time, '2' papers incomplete; useing '1' while the ban is in force.
-- The rows carry no stamps.
create table SD_OrdForbid (
  id @AUTOID,
  ordid varchar(12) not null,
  ddate varchar(8),
  typeflag varchar(1),
  memo varchar(200),
  useing varchar(1)
);

-- Expected shipments of a contract per month: strength holds the product code (stgid) of one of
-- the contract's grade lines, saleyymm the month yyyyMM.
create table SD_ords (
  id @AUTOID,
  ordid varchar(12) not null,
  strength varchar(12),
  uniprice numeric(12,2),
  saleyymm varchar(6),
  saleqty numeric(18,2),
  saleamt numeric(18,2)
);

create index if not exists ix_sd_ords_ordid on SD_ords (ordid, strength, saleyymm);
