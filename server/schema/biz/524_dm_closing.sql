-- Stocktaking, month closing and opening stock of the general stores: the count documents
-- (Dm_PanDianDanZd/Mx) and the closing and opening-stock documents (Dm_GuanZhangZd/Mx, djlx '2'
-- a month's close, '1' opening stock) with every column their screens edit. Older databases get
-- the columns added.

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
  jhdh varchar(30),
  primary key (djbh, itemid)
);

create table Dm_GuanZhangZd (
  djbh varchar(30) not null,
  djlx varchar(1),
  yymm varchar(6),
  gzrq @DATETIME,
  lrrq @DATETIME,
  gzry varchar(10),
  factid varchar(2),
  compid varchar(2),
  bNoZd varchar(30),
  updid varchar(10),
  updtime @DATETIME,
  bzxx varchar(200),
  primary key (djbh)
);

create table Dm_GuanZhangMx (
  djbh varchar(30) not null,
  itemid integer not null,
  matid varchar(30),
  whid varchar(10),
  storeid varchar(10),
  BNO varchar(30),
  unitid varchar(10),
  sqty numeric(18,4),
  samt numeric(18,4),
  iqty numeric(18,4),
  iamt numeric(18,4),
  rqty numeric(18,4),
  ramt numeric(18,4),
  brqty numeric(18,4),
  bramt numeric(18,4),
  bcqty numeric(18,4),
  bcamt numeric(18,4),
  oqty numeric(18,4),
  oamt numeric(18,4),
  bfqty numeric(18,4),
  bfamt numeric(18,4),
  tqty numeric(18,4),
  tamt numeric(18,4),
  zzqty numeric(18,4),
  zzamt numeric(18,4),
  price numeric(18,6),
  pdqty numeric(18,4),
  pdamt numeric(18,4),
  eqty numeric(18,4),
  eamt numeric(18,4),
  eprice numeric(18,6),
  primary key (djbh, itemid)
);

