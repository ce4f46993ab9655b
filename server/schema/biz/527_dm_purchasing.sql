-- Purchase orders (采购作业) and goods receipts (进货单) of the general stores whole: the order
-- columns the earlier stores tables left out, the receipt-line columns that tie a receipt to its
-- order and requisition lines, and the scratch lines of the receipt's pick of order lines (per
-- workstation address and user). A database made before these columns gets them on upgrade.

-- jaf: '1' closed, every line received (yjsl >= cgqty).
create table Dm_PurchaseZd (
  purid varchar(30) not null,
  pudate @DATETIME,
  factid varchar(2),
  deptid varchar(10),
  sybm varchar(10),
  cgry varchar(10),
  csbm varchar(30),
  jhrq @DATETIME,
  kslb varchar(10),
  cglb varchar(10),
  jhfs varchar(10),
  jyfs varchar(10),
  jybb varchar(10),
  lydh varchar(30),
  ordid varchar(30),
  cgph varchar(30),
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  jaf varchar(1),
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (purid)
);

create table Dm_PurchaseMx (
  purid varchar(30) not null,
  itemid integer not null,
  factid varchar(2),
  whid varchar(10),
  storeid varchar(10),
  matid varchar(30),
  unitid varchar(10),
  cgqty numeric(18,4),
  price numeric(18,6),
  amt numeric(18,4),
  jhrq @DATETIME,
  yjsl numeric(18,4),
  zkbl numeric(18,4),
  ksje numeric(18,4),
  qgbm varchar(10),
  qgdh varchar(30),
  qgxc integer,
  xjdh varchar(30),
  xjxc integer,
  bzxx varchar(200),
  primary key (purid, itemid)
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
  cgqty numeric(18,4),
  yjsl numeric(18,4),
  zkbl numeric(18,4),
  zkje numeric(18,4),
  iamt numeric(18,4),
  jhph varchar(30),
  cgdh varchar(30),
  cgxc integer,
  qgdh varchar(30),
  qgxc integer,
  txm varchar(50),
  zcbh varchar(30),
  gzbh varchar(30),
  jhzy varchar(100),
  bzxx varchar(200),
  primary key (jhdh, itemid)
);

-- chk: '1' ticked for the receipt.
create table Dm_JinHuoTempMx (
  ip varchar(30) not null,
  userid varchar(10) not null,
  purid varchar(30) not null,
  itemid integer not null,
  chk varchar(1),
  matid varchar(30),
  cgqty numeric(18,4),
  qgdh varchar(30),
  xjdh varchar(30),
  bzxx varchar(200),
  whid varchar(10),
  unitid varchar(10),
  factid varchar(2),
  qgbm varchar(10),
  qgxc integer,
  xjxc integer,
  price numeric(18,6),
  amt numeric(18,4),
  jhrq @DATETIME,
  yjsl numeric(18,4),
  zkbl numeric(18,4),
  ksje numeric(18,4),
  primary key (ip, userid, purid, itemid)
);

create index if not exists IX_Dm_PurchaseZd_date on Dm_PurchaseZd (compid, pudate);
create index if not exists IX_Dm_PurchaseMx_xjdh on Dm_PurchaseMx (xjdh);
create index if not exists IX_Dm_PurchaseMx_qgdh on Dm_PurchaseMx (qgdh);
create index if not exists IX_Dm_JinHuoDanMx_cgdh on Dm_JinHuoDanMx (cgdh);
create index if not exists IX_Dm_JinHuoDanZd_date on Dm_JinHuoDanZd (compid, jhrq);
