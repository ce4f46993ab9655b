-- The fleet's repair items and categories, maintenance groups, and the repair request and repair
-- order rows the repair pick lists read.
create table vf_wxxm (
  compid varchar(2) not null,
  wxxm varchar(20) not null,
  xmmc varchar(100),
  xmjb varchar(1),
  bzgs numeric(18,2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, wxxm)
);

create table vf_wxlb (
  compid varchar(2) not null,
  lbdm varchar(20) not null,
  lbmc varchar(50),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, lbdm)
);

create table Vf_FixGroupZd (
  code varchar(20) not null,
  cdesc varchar(100),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (code)
);

-- Repair requests; zdlx is filled once a request has been turned into a repair order.
create table Vf_SbbxZd (
  bxdh varchar(20) not null,
  bxrq @DATETIME,
  factid varchar(2),
  sbbm varchar(20),
  zdlx varchar(10),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (bxdh)
);

create table Vf_SbbxMx (
  bxdh varchar(20) not null,
  itemid integer not null,
  wxxm varchar(20),
  primary key (bxdh, itemid)
);

-- Repair orders: djlx '1' in-house (厂务), otherwise works department (工务); jaf '0' while open.
create table Vf_SbwxZd (
  wxdh varchar(20) not null,
  djlx varchar(1),
  bxrq @DATETIME,
  factid varchar(2),
  sbbm varchar(20),
  jaf varchar(1),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (wxdh)
);

create table Vf_SbwxGsMx (
  wxdh varchar(20) not null,
  itemid integer not null,
  wxxm varchar(20),
  primary key (wxdh, itemid)
);
