-- Admixture tests of the laboratory, one row per tested sample (DemoNO, kind 外加剂): up to seven
-- test items with their results and the conclusion; the plant is kept in Factid.
create table QS_WJJSY (
  SYBH varchar(30) not null,
  DemoNO varchar(30),
  SYRQ @DATETIME,
  QYRQ @DATETIME,
  BGRQ @DATETIME,
  Factid varchar(10),
  SYRY varchar(20),
  JSRY varchar(20),
  SHRY varchar(20),
  SYXM1 varchar(100),
  SYXM2 varchar(100),
  SYXM3 varchar(100),
  SYXM4 varchar(100),
  SYXM5 varchar(100),
  SYXM6 varchar(100),
  SYXM7 varchar(100),
  SYJG1 varchar(100),
  SYJG2 varchar(100),
  SYJG3 varchar(100),
  SYJG4 varchar(100),
  SYJG5 varchar(100),
  SYJG6 varchar(100),
  SYJG7 varchar(100),
  JL varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (SYBH)
);
-- The catalogue of admixture test items: name, class and the admixture the item applies to.
create table qs_wjjsy_items (
  id @AUTOID,
  ItemName varchar(100) not null,
  ItemType varchar(50),
  ItemMat varchar(100),
  updid varchar(10),
  updtime @DATETIME
);
-- Moisture of sand and stone samples: wet mass, two drying runs, their moistures (%) and mean, as
-- the screen shows them; the mix adjustment reads the latest mean of a day and material size (YPGG).
create table QS_HSLTZ (
  BH varchar(30) not null,
  RQ @DATETIME,
  SJ varchar(10),
  YPMC varchar(50),
  YPGG varchar(50),
  YPSZ numeric(18,4),
  YMGZ1 numeric(18,4),
  YMGZ2 numeric(18,4),
  HSL1 varchar(20),
  HSL2 varchar(20),
  PJHSL varchar(20),
  QW varchar(20),
  TQQK varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (BH)
);
