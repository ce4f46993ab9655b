-- Raw-material samples the laboratory takes, one row per sample. WTBH the test request answered;
-- matType one of 水泥, 黄砂, 石子, 粉煤灰, 矿粉, 掺合料, 外加剂, 水; QYR and JLR sampler and recorder
-- (employee ids); isDemo 1 for a sample kept as such.
create table QS_YCQYJL (
  DemoNo varchar(30) not null,
  QYRQ @DATETIME,
  WTBH varchar(30),
  WTRQ @DATETIME,
  MatID varchar(30),
  CLMC varchar(100),
  PZGG varchar(100),
  CDCJ varchar(100),
  matType varchar(20),
  YPSL numeric(18,3),
  DBSL numeric(18,3),
  CCBH varchar(50),
  ZYZH varchar(50),
  ZBDBH varchar(50),
  FSBGBH varchar(50),
  QYDD varchar(100),
  JYXM varchar(200),
  QYR varchar(20),
  JLR varchar(20),
  BZ text,
  isDemo integer,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (DemoNo)
);
