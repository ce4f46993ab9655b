-- The rest of the stores material master: stock attributes per factory and warehouse, the
-- vendors of a material, and the issue rules a warehouse names.

-- Stock limits of a material in a warehouse of a factory, with ten free feature codes.
create table DM_Mat_Store (
  matid varchar(30) not null,
  factid varchar(2) not null,
  whid varchar(10) not null,
  maxno numeric(18,4),
  minno numeric(18,4),
  safeno numeric(18,4),
  unitid varchar(10),
  tsdm1 varchar(50),
  tsdm2 varchar(50),
  tsdm3 varchar(50),
  tsdm4 varchar(50),
  tsdm5 varchar(50),
  tsdm6 varchar(50),
  tsdm7 varchar(50),
  tsdm8 varchar(50),
  tsdm9 varchar(50),
  tsdm10 varchar(50),
  updid varchar(10),
  updtime @DATETIME,
  primary key (matid, factid, whid)
);

-- Vendors of a material: their own code for it (vCode) and the supply limits.
create table DM_Mat_Vend (
  matid varchar(30) not null,
  vendid varchar(20) not null,
  vType varchar(20),
  vCode varchar(50),
  maxno numeric(18,4),
  minno numeric(18,4),
  unitid varchar(10),
  tsdm1 varchar(50),
  tsdm2 varchar(50),
  tsdm3 varchar(50),
  tsdm4 varchar(50),
  tsdm5 varchar(50),
  tsdm6 varchar(50),
  tsdm7 varchar(50),
  tsdm8 varchar(50),
  tsdm9 varchar(50),
  tsdm10 varchar(50),
  updid varchar(10),
  updtime @DATETIME,
  primary key (matid, vendid)
);

-- Issue rules of the warehouses ('3' for warehouses without storage locations).
create table pub_OutRule (
  rid varchar(2) not null,
  rname varchar(50),
  primary key (rid)
);

-- Purchase orders and month-closing documents as far as the stock query of the material screen
-- reads them; their own screens complete them.
create table Dm_PurchaseZd (
  purid varchar(30) not null,
  pudate @DATETIME,
  factid varchar(2),
  compid varchar(2),
  shjg varchar(1),
  primary key (purid)
);

create table Dm_PurchaseMx (
  purid varchar(30) not null,
  itemid integer not null,
  matid varchar(30),
  unitid varchar(10),
  cgqty numeric(18,4),
  price numeric(18,6),
  primary key (purid, itemid)
);

create table Dm_GuanZhangZd (
  djbh varchar(30) not null,
  djlx varchar(1),
  yymm varchar(6),
  gzrq @DATETIME,
  factid varchar(2),
  compid varchar(2),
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
  eprice numeric(18,6),
  primary key (djbh, itemid)
);
