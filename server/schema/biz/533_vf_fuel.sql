-- Fuel sheets (加油单) and their lines: one line per refuelling of a vehicle (SBBM = pub_car.carid)
-- with the work since its last refuelling as read from the server when the line was entered. Lines
-- of the fixed sheet 'ST001' are the vehicles' odometer baselines. A line with shry filled is
-- audited; shjg '1' 同意, '0' 不同意.
create table Vf_YhglZd (
  JYDH varchar(30) not null,
  JYRQ @DATETIME,
  factid varchar(2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (JYDH)
);

create table Vf_YhglMx (
  JYDH varchar(30) not null,
  itemid integer not null,
  SBBM varchar(20),
  CSBM varchar(20),
  YHBM varchar(20),
  GRBM varchar(20),
  KCSJ varchar(20),
  JYSJ @DATETIME,
  GZSJ numeric(18,2),
  DCSJ numeric(18,2),
  BCJY numeric(18,2),
  BCLC numeric(18,2),
  SCLC numeric(18,2),
  SCJYSJ @DATETIME,
  SJLC numeric(18,2),
  MSXC numeric(18,2),
  MKHY numeric(18,2),
  tn integer,
  FLTJ numeric(18,2),
  BSFL numeric(18,2),
  HTLC numeric(18,2),
  bzxx varchar(200),
  shjg varchar(1),
  shsm varchar(200),
  shry varchar(10),
  shrq @DATETIME,
  primary key (JYDH, itemid)
);

create index if not exists ix_Vf_YhglMx_car on Vf_YhglMx (SBBM, JYSJ);

-- Fuel prices of a factory, supplier and fuel from the day gyrq on.
create table Vf_Yhgl_Price (
  id @AUTOID,
  compid varchar(2),
  factid varchar(2),
  csbm varchar(20),
  ypbm varchar(20),
  gyrq @DATETIME,
  price numeric(18,4),
  updid varchar(10),
  updtime @DATETIME
);

-- The fuel-sheet defaults of a user of a factory: supplier, fuel and refueller of new lines.
create table Vf_YhglDefault (
  compid varchar(2) not null,
  factid varchar(2) not null,
  userid varchar(10) not null,
  gycs varchar(20),
  ypbm varchar(20),
  grbm varchar(20),
  primary key (compid, factid, userid)
);
