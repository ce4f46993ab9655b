-- Requisitions (请购单) and demand analyses (请购需求分析) of the general stores' purchasing chain,
-- the scratch lines of the requisition import (per workstation address and user), and the
-- inquiry and purchase-order columns the chain reads and writes; the inquiry and purchase-order
-- screens complete their tables.

create table Dm_QingGouZd (
  qgdh varchar(30) not null,
  qgrq @DATETIME,
  factid varchar(2),
  qgbm varchar(10),
  qgry varchar(10),
  qglx varchar(10),
  yjrq @DATETIME,
  cgbm varchar(10),
  ordid varchar(30),
  wxdh varchar(30),
  sbbm varchar(30),
  lydh varchar(30),
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  sfja varchar(1),
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (qgdh)
);

create table Dm_QingGouMx (
  qgdh varchar(30) not null,
  itemid integer not null,
  whid varchar(10),
  storeid varchar(10),
  matid varchar(30),
  qgqty numeric(18,4),
  unitid varchar(10),
  syrq @DATETIME,
  qgyt varchar(100),
  wxxm varchar(30),
  cgdh varchar(30),
  primary key (qgdh, itemid)
);

create table Dm_QGXuQiuFenXiZd (
  djbh varchar(30) not null,
  fxrq @DATETIME,
  xqbm varchar(10),
  fxry varchar(10),
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (djbh)
);

create table Dm_QGXuQiuFenXiMx (
  djbh varchar(30) not null,
  itemid integer not null,
  factid varchar(2),
  lydh varchar(30),
  sitemid integer,
  qgbm varchar(10),
  whid varchar(10),
  storeid varchar(10),
  matid varchar(30),
  qgqty numeric(18,4),
  kcqty numeric(18,4),
  kyqty numeric(18,4),
  unitid varchar(10),
  cgqty numeric(18,4),
  csbm varchar(30),
  jhrq @DATETIME,
  syrq @DATETIME,
  qgyt varchar(100),
  xjdh varchar(30),
  bzxx varchar(200),
  primary key (djbh, itemid)
);

-- chk: '1' ticked for import.
create table Dm_QGXuQiuTempMx (
  ipid varchar(30) not null,
  userid varchar(10) not null,
  qgdh varchar(30) not null,
  itemid integer not null,
  chk varchar(1),
  whid varchar(10),
  storeid varchar(10),
  matid varchar(30),
  qgqty numeric(18,4),
  unitid varchar(10),
  syrq @DATETIME,
  qgyt varchar(100),
  wxxm varchar(30),
  cgdh varchar(30),
  primary key (ipid, userid, qgdh, itemid)
);

create table Dm_QGXunJiaDanZd (
  djbh varchar(30) not null,
  xjrq @DATETIME,
  xjry varchar(10),
  zdrq @DATETIME,
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (djbh)
);

create table Dm_QGXunJiaDanMx (
  djbh varchar(30) not null,
  itemid integer not null,
  factid varchar(2),
  whid varchar(10),
  storeid varchar(10),
  matid varchar(30),
  unitid varchar(10),
  cgqty numeric(18,4),
  qgqty numeric(18,4),
  kcqty numeric(18,4),
  kyqty numeric(18,4),
  csbma varchar(30),
  pricea numeric(18,6),
  jhrqa @DATETIME,
  chka varchar(1),
  csbmb varchar(30),
  priceb numeric(18,6),
  jhrqb @DATETIME,
  chkb varchar(1),
  csbmc varchar(30),
  pricec numeric(18,6),
  jhrqc @DATETIME,
  chkc varchar(1),
  lydh varchar(30),
  qgxc integer,
  fxdh varchar(30),
  fxxc integer,
  qgbm varchar(10),
  cgdh varchar(30),
  zjcgrq @DATETIME,
  zjcgdj numeric(18,6),
  zjcgdh varchar(30),
  lszgdj numeric(18,6),
  gjcgdh varchar(30),
  lszddj numeric(18,6),
  djcgdh varchar(30),
  bzxx varchar(200),
  primary key (djbh, itemid)
);

-- The requisition line a purchase-order line took.
create table Dm_PurchaseMx (
  purid varchar(30) not null,
  itemid integer not null,
  qgdh varchar(30),
  qgxc integer,
  primary key (purid, itemid)
);

create index if not exists IX_Dm_QingGouZd_date on Dm_QingGouZd (compid, qgrq);
create index if not exists IX_Dm_QGXuQiuFenXiMx_lydh on Dm_QGXuQiuFenXiMx (lydh);
create index if not exists IX_Dm_QGXunJiaDanMx_lydh on Dm_QGXunJiaDanMx (lydh);
create index if not exists IX_Dm_QGXunJiaDanMx_fxdh on Dm_QGXunJiaDanMx (fxdh);
