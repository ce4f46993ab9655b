-- Flexural tests of a specimen group; the results group is shown read-only and nothing fills it.
create table QS_KZSY (
  BGBH varchar(30) not null,
  QYRQ @DATETIME,
  DemoNO varchar(30),
  WTDW varchar(100),
  QDDJ varchar(20),
  PHBBH varchar(30),
  RWDBH varchar(20),
  GCMC varchar(200),
  GCBW varchar(200),
  SKBH varchar(30),
  LQ varchar(10),
  BGRQ @DATETIME,
  SYRY varchar(20),
  JSRY varchar(20),
  SHRY varchar(20),
  KZYQ varchar(20),
  PHHZ1 varchar(20),
  PHHZ2 varchar(20),
  PHHZ3 varchar(20),
  PJPHHZ varchar(20),
  PJKZQD varchar(20),
  ZHBZQD varchar(20),
  DDSJQD varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (BGBH)
);
-- Rebound tests on structures and slump spot checks: number, date, task sheet, project, grade
-- and the value found.
create table QS_STHT (
  BH varchar(30) not null,
  RQ @DATETIME,
  RWDBH varchar(20),
  GCMC varchar(200),
  QDDJ varchar(20),
  SZ varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (BH)
);
create table QS_TLDCJ (
  BH varchar(30) not null,
  RQ @DATETIME,
  RWDBH varchar(20),
  GCMC varchar(200),
  QDDJ varchar(20),
  SZ varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (BH)
);
-- Quality inspection sheets: the fields the inspection form shows.
create table QS_QSCheck (
  BGBH varchar(30) not null,
  QYRQ @DATETIME,
  DemoNO varchar(30),
  RWDBH varchar(20),
  PHBBH varchar(30),
  GCMC varchar(200),
  BJBH varchar(10),
  MPBH_PER varchar(20),
  TZSJ varchar(20),
  BGRQ @DATETIME,
  SYRY varchar(20),
  JSRY varchar(20),
  SHRY varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (BGBH)
);
