-- Production task sheets (pd_shiph) and the truck trips delivered against them (pd_shipb).
-- shipdate is YYYYMMDD text; saletype SH a task sheet, AD an adjustment; chk1 Y once shipping is
-- confirmed; bodyno numbers the trips of a sheet from 1.
create table pd_shiph (
  compid varchar(2) not null,
  factid varchar(2) not null,
  shipid varchar(20) not null,
  saletype varchar(2),
  shipdate varchar(8),
  ordid varchar(12),
  custid varchar(20),
  custName varchar(100),
  engname varchar(200),
  workpart varchar(200),
  sendaddr varchar(200),
  strength varchar(20),
  formulaid varchar(30),
  preQty numeric(18,2),
  chk1 varchar(1),
  closed varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, factid, shipid)
);

create table pd_shipb (
  compid varchar(2) not null,
  factid varchar(2) not null,
  shipid varchar(20) not null,
  bodyno integer not null,
  serino integer,
  shipdate varchar(8),
  formulaid varchar(30),
  shipqty numeric(18,2),
  carid varchar(20),
  empid varchar(20),
  banji varchar(1),
  mixqty numeric(18,2),
  shiptime @DATETIME,
  memo varchar(200),
  updid varchar(50),
  updtime @DATETIME,
  primary key (compid, factid, shipid, bodyno)
);

create index if not exists ix_pd_shipb_car on pd_shipb (carid, shipdate);
