-- Depreciation runs: one run document per plant and date (Am_CalcDeprZd) and the lines that
-- PAm_CalcDepreciation writes, one per card charged in the run's month (Am_CalcDeprMx); and the
-- card query's conditions, one row per user (Am_CardListQuery), which PAm_CardList reads.
create table Am_CalcDeprZd (
  djbh varchar(30) not null,
  ddate @DATETIME,
  factid varchar(2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  pzhm varchar(30),
  primary key (djbh)
);

create index if not exists ix_Am_CalcDeprZd_plant on Am_CalcDeprZd (compid, factid, ddate);

-- zcjz the net value before the run, jthjz after it; ytzjys the months depreciated with this
-- one, ljzje the accumulated depreciation with it, yzje the month's amount.
create table Am_CalcDeprMx (
  djbh varchar(30) not null,
  facode varchar(20) not null,
  zjff varchar(20),
  zcjz double precision,
  Rzrq @DATETIME,
  jtrq @DATETIME,
  synx double precision,
  ytzjys integer,
  ljzje double precision,
  jthjz double precision,
  zcczl double precision,
  yzje double precision,
  primary key (djbh, facode)
);

-- The four flags are '0' or '1'; Djny and rzny are months yyyyMM of registration and posting.
create table Am_CardListQuery (
  userid varchar(10) not null,
  compid varchar(2),
  bClsID varchar(20),
  mClsID varchar(20),
  sClsID varchar(20),
  FACode varchar(20),
  FAName varchar(100),
  Fowner varchar(2),
  Fuser varchar(2),
  Admin varchar(20),
  DeptID varchar(20),
  Djny varchar(6),
  rzny varchar(6),
  isList varchar(1) default '0',
  isListOnly varchar(1) default '0',
  isDelete varchar(1) default '0',
  isDeleteOnly varchar(1) default '0',
  primary key (userid)
);
