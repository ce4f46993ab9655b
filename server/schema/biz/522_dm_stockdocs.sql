-- The stock documents of the general stores as far as the stock ledger reads them: goods receipts,
-- movement documents (issue, return, scrap, increase, decrease), transfers, stock counts and the
-- balances of opening-stock documents. Their own screens complete them.

create table Dm_JinHuoDanZd (
  jhdh varchar(30) not null,
  jhrq @DATETIME,
  zzrq @DATETIME,
  factid varchar(2),
  jhph varchar(30),
  csbm varchar(30),
  jhbm varchar(10),
  ordid varchar(30),
  jhpz varchar(30),
  jhry varchar(10),
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (jhdh)
);

create table Dm_JinHuoDanMx (
  jhdh varchar(30) not null,
  itemid integer not null,
  matid varchar(30),
  unitid varchar(10),
  whid varchar(10),
  storeid varchar(10),
  iqty numeric(18,4),
  iprice numeric(18,6),
  iamt numeric(18,4),
  jhph varchar(30),
  cgdh varchar(30),
  cgxc integer,
  bzxx varchar(200),
  primary key (jhdh, itemid)
);

-- djlx: '1' issue, '2' return, '3' scrap, '4' increase, '5' decrease.
create table Dm_TiaoZhenDanZd (
  djbh varchar(30) not null,
  djlx varchar(1),
  llrq @DATETIME,
  zzrq @DATETIME,
  factid varchar(2),
  deptid varchar(10),
  llry varchar(10),
  llyy varchar(20),
  llph varchar(30),
  csbm varchar(30),
  wxdh varchar(30),
  sbbm varchar(30),
  ordid varchar(30),
  pzhm varchar(30),
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (djbh)
);

create table Dm_TiaoZhenDanMx (
  djbh varchar(30) not null,
  itemid integer not null,
  whid varchar(10),
  storeid varchar(10),
  matid varchar(30),
  unitid varchar(10),
  llqty numeric(18,4),
  llxh varchar(30),
  price numeric(18,6),
  amt numeric(18,4),
  llyt varchar(100),
  lydh varchar(30),
  wxxm varchar(20),
  txm varchar(50),
  gzbh varchar(50),
  bzxx varchar(200),
  primary key (djbh, itemid)
);

create table Dm_DiaoBoDanZd (
  djbh varchar(30) not null,
  djlx varchar(1),
  dbrq @DATETIME,
  zzrq @DATETIME,
  factid varchar(2),
  bcfactid varchar(2),
  brfactid varchar(2),
  dbry varchar(10),
  pzhm varchar(30),
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (djbh)
);

create table Dm_DiaoBoDanMx (
  djbh varchar(30) not null,
  itemid integer not null,
  owhid varchar(10),
  oStoreid varchar(10),
  iwhid varchar(10),
  iStoreid varchar(10),
  matid varchar(30),
  unitid varchar(10),
  dbqty numeric(18,4),
  dbph varchar(30),
  BNoIN varchar(30),
  price numeric(18,6),
  amt numeric(18,4),
  dbyt varchar(100),
  txm varchar(50),
  zcbh varchar(50),
  bzxx varchar(200),
  primary key (djbh, itemid)
);

create table Dm_PanDianDanZd (
  djbh varchar(30) not null,
  pdrq @DATETIME,
  zzrq @DATETIME,
  factid varchar(2),
  bwhid varchar(10),
  ewhid varchar(10),
  pdfs varchar(10),
  pdry varchar(10),
  jdry varchar(10),
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (djbh)
);

create table Dm_PanDianDanMx (
  djbh varchar(30) not null,
  itemid integer not null,
  matid varchar(30),
  whid varchar(10),
  storeid varchar(10),
  BNO varchar(30),
  unitid varchar(10),
  zzqty numeric(18,4),
  pdqty numeric(18,4),
  tzqty numeric(18,4),
  zzamt numeric(18,4),
  pdamt numeric(18,4),
  tzamt numeric(18,4),
  price numeric(18,6),
  bzxx varchar(200),
  primary key (djbh, itemid)
);

-- The opening balance of an opening-stock line (kind '1') and the opening batch of its header.
create table Dm_GuanZhangZd (
  djbh varchar(30) not null,
  bNoZd varchar(30),
  primary key (djbh)
);

create table Dm_GuanZhangMx (
  djbh varchar(30) not null,
  itemid integer not null,
  eqty numeric(18,4),
  eamt numeric(18,4),
  primary key (djbh, itemid)
);
