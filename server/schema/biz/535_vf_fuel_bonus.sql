-- Fuel standards (油耗标准) per company, factory, month (yyyyMM) and equipment model (sbxh, code
-- of the list 设备型号设置), in three bands each with its standard, coefficient and base: the
-- base is the least average work per job (km of contract distance per trip, or m³ per pump job)
-- the band applies to.
create table Vf_YhglYHBZ (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  sbxh varchar(30) not null,
  yhdb numeric(18,2),
  dbxs numeric(18,2),
  dbjs numeric(18,2),
  yhzb numeric(18,2),
  zbxs numeric(18,2),
  zbjs numeric(18,2),
  yhgb numeric(18,2),
  gbxs numeric(18,2),
  gbjs numeric(18,2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, factid, yymm, sbxh)
);

-- The drivers' fuel-bonus months: settled once jsry is filled, posted once pzry is.
create table Vf_Yhgl_JieSuan (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  jsry varchar(10),
  jssj @DATETIME,
  pzry varchar(10),
  pzsj @DATETIME,
  primary key (compid, factid, yymm)
);

-- The month's results per vehicle, written by PVf_CalcOilBouns: fuel used, work (km, or m³ for
-- a pump), contract distance, trips or pump jobs, km per litre (litres per m³ for a pump), the
-- standard applied with its bands, and the fuel and money saved.
create table Vf_Yhgl_SumAmt (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  carid varchar(20) not null,
  sbxh varchar(30),
  pzcb varchar(2),
  ljjy numeric(18,2),
  lcfl numeric(18,2),
  htlc numeric(18,2),
  tn integer,
  msxc numeric(18,4),
  yhbz numeric(18,2),
  bzxs numeric(18,2),
  bzjs numeric(18,2),
  yhdb numeric(18,2),
  dbxs numeric(18,2),
  dbjs numeric(18,2),
  yhzb numeric(18,2),
  zbxs numeric(18,2),
  zbjs numeric(18,2),
  yhgb numeric(18,2),
  gbxs numeric(18,2),
  gbjs numeric(18,2),
  jysl numeric(18,2),
  jyje numeric(18,2),
  lljy numeric(18,2),
  primary key (compid, factid, yymm, carid)
);

-- The shares of a vehicle's money saved among its drivers: tn the vehicle's trips (m³ for a
-- pump), tnmx the driver's, tnper their fraction, fpje the amount allocated.
create table Vf_Yhgl_SumAmtMx (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  carid varchar(20) not null,
  empid varchar(20) not null,
  tn numeric(18,2),
  jyje numeric(18,2),
  tnmx numeric(18,2),
  tnper numeric(18,6),
  fpje numeric(18,2),
  bzxx varchar(200),
  primary key (compid, factid, yymm, carid, empid)
);

-- The fuel lines a month's calculation counted, each with the price it was valued at (YPDJ).
create table Vf_Yhgl_JyMx (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  SBBM varchar(20),
  JYDH varchar(30),
  ITEMID integer,
  KCSJ varchar(20),
  YHBM varchar(20),
  CSBM varchar(20),
  BSFL numeric(18,2),
  SJLC numeric(18,2),
  SCLC numeric(18,2),
  BCLC numeric(18,2),
  BCJY numeric(18,2),
  MSXC numeric(18,2),
  HTLC numeric(18,2),
  JYSJ @DATETIME,
  YPDJ numeric(18,4)
);

create index if not exists ix_Vf_Yhgl_JyMx_car on Vf_Yhgl_JyMx (compid, factid, yymm, SBBM);

-- The truck trips a month's calculation counted, with their sheet's contract distance (ORDKM).
create table Vf_Yhgl_LcMx (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  SHIPDATE varchar(8),
  SHIPID varchar(20),
  BODYNO integer,
  SHIPQTY numeric(18,2),
  SHIPTIME @DATETIME,
  BACKTIME @DATETIME,
  CARID varchar(20),
  EMPID varchar(20),
  ORDID varchar(12),
  ORDKM numeric(10,2)
);

-- Keyed by the month only: a month's trips are written in their sheets' order, so the index grows
-- at its end instead of at each vehicle's place, and the detail page of one vehicle reads its
-- month's trips.
create index if not exists ix_Vf_Yhgl_LcMx_month on Vf_Yhgl_LcMx (compid, factid, yymm);

-- The pump jobs a month's calculation counted (QTY the volume pumped), with their sheet's
-- contract distance (ORDKM).
create table Vf_Yhgl_FlMx (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  SHIPDATE varchar(8),
  SHIPID varchar(20),
  CARID varchar(20),
  EMPID varchar(20),
  QTY numeric(18,2),
  ORDKM numeric(10,2)
);

create index if not exists ix_Vf_Yhgl_FlMx_car on Vf_Yhgl_FlMx (compid, factid, yymm, CARID);

-- The price of a fuel line is looked up by factory, supplier, fuel and date.
create index if not exists ix_Vf_Yhgl_Price_key on Vf_Yhgl_Price (factid, csbm, ypbm, gyrq);
