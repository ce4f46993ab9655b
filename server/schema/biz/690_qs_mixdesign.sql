-- Mix design reports: a report for a task sheet (pd_shiph) and its standard mix, with the design
-- lines the server takes from that mix (QM_GetPbbh).
create table QS_PHBSJZD (
  BGBH varchar(30) not null,
  FACTID varchar(10),
  SJRQ @DATETIME,
  PHRQ @DATETIME,
  RWDBH varchar(20),
  GCMC varchar(200),
  WTDW varchar(100),
  GCBW varchar(200),
  PHBBH varchar(30),
  QDDJ varchar(20),
  KSDJ varchar(20),
  TLD varchar(20),
  CHSL numeric(18,2),
  ZZL numeric(18,2),
  diameter varchar(20),
  wcrate numeric(18,4),
  wjrate numeric(18,4),
  sharate numeric(18,2),
  SJYJ varchar(200),
  MPFS numeric(18,2),
  QTJS varchar(200),
  SJR varchar(20),
  PZR varchar(20),
  SHR varchar(20),
  BZ varchar(500),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (BGBH)
);

create table QS_PHBSJMX (
  id @AUTOID,
  bgbh varchar(30) not null,
  matType varchar(20),
  matID varchar(30),
  matName varchar(100),
  matSpec varchar(100),
  QTY numeric(18,2),
  cd varchar(100),
  matTestID varchar(30),
  MatSybh varchar(30),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);
create index if not exists ix_QS_PHBSJMX_bgbh on QS_PHBSJMX (bgbh);

-- Mix adjustments of a design report for the plant; the lines (QM_GetTZBH) carry each
-- aggregate's moisture and the adjusted quantity.
create table QS_PHBTZZD (
  TZBH varchar(30) not null,
  FACTID varchar(10),
  TZRQ @DATETIME,
  TZSJ @DATETIME,
  BGRQ @DATETIME,
  BGBH varchar(30),
  RWDBH varchar(20),
  GCMC varchar(200),
  PHBBH varchar(30),
  QDDJ varchar(20),
  TLD varchar(20),
  diameter varchar(20),
  ZZL numeric(18,2),
  wcrate numeric(18,4),
  sharate numeric(18,2),
  MPFS numeric(18,2),
  BJBH varchar(20),
  upPercent numeric(18,2),
  TZR varchar(20),
  USR varchar(20),
  CHK_MAN varchar(20),
  BZ varchar(500),
  isaudit varchar(1),
  Auditdate @DATETIME,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (TZBH)
);

create table QS_PHBTZMX (
  id @AUTOID,
  TZBH varchar(30) not null,
  matid varchar(30),
  matName varchar(100),
  matSpec varchar(100),
  BZQTY numeric(18,2),
  HSL numeric(18,2),
  QTY1 numeric(18,2),
  Qty2 numeric(18,2),
  Qty3 numeric(18,2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);
create index if not exists ix_QS_PHBTZMX_tzbh on QS_PHBTZMX (TZBH);

-- Opening appraisals of an adjustment's first batch: design, measured and result values.
create table QS_KPJD (
  JDBH varchar(30) not null,
  FACTID varchar(10),
  JDRQ @DATETIME,
  BGRQ @DATETIME,
  SQDBH varchar(30),
  SJ_TLD varchar(20),
  SC_TLD varchar(20),
  JG_TLD varchar(20),
  SJ_BSX varchar(20),
  SC_BSX varchar(20),
  JG_BSX varchar(20),
  SJ_NJX varchar(20),
  SC_NJX varchar(20),
  JG_NJX varchar(20),
  SJ_SFXF varchar(20),
  SC_SFXF varchar(20),
  JG_SFXF varchar(20),
  SC_KYQD varchar(20),
  BZ varchar(500),
  JLDW varchar(100),
  SPDW varchar(100),
  JSFZR varchar(20),
  CZFZR varchar(20),
  shry varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (JDBH)
);

-- Laboratory trial mixes built from tested raw-material batches; QM_Test2Bom turns one into a
-- standard mix (QS_BOM/QS_BOMb).
create table QS_BOM_test (
  TestID varchar(30) not null,
  factid varchar(2),
  TestDate @DATETIME,
  Formulaid varchar(30),
  strength varchar(20),
  slump varchar(20),
  diameter varchar(20),
  zzl numeric(18,2),
  zzldiff numeric(18,2),
  wcrate numeric(18,4),
  wjrate numeric(18,4),
  airrate numeric(18,2),
  sharate numeric(18,2),
  phb varchar(100),
  memo varchar(200),
  useing varchar(1),
  lb varchar(10),
  jbff varchar(20),
  jdff varchar(20),
  yhff varchar(20),
  BGRQ @DATETIME,
  SYRY varchar(20),
  JSRY varchar(20),
  SHRY varchar(20),
  isaudit varchar(1),
  Auditdate @DATETIME,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (TestID)
);

create table QS_BOMb_test (
  id @AUTOID,
  TestID varchar(30) not null,
  matTestID varchar(30),
  matType varchar(20),
  VendName varchar(100),
  matid varchar(30),
  matName varchar(100),
  matSpec varchar(100),
  QTY numeric(18,2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);
create index if not exists ix_QS_BOMb_test_testid on QS_BOMb_test (TestID);

-- Quality certificates for the concrete delivered to a project, with the compressive (B) and
-- impermeability (C) tests they cite.
create table QS_Certifier (
  CFBH varchar(30) not null,
  factid varchar(10),
  CFDate @DATETIME,
  BGRQ @DATETIME,
  SQDBH varchar(30),
  PHBBH varchar(30),
  GCMC varchar(200),
  QDDJ varchar(20),
  KSDJ varchar(20),
  WTDW varchar(100),
  CHSL numeric(18,2),
  GCBW varchar(200),
  ShipBegDate @DATETIME,
  ShipEndDate @DATETIME,
  KY_ZS integer,
  KY_Avg varchar(20),
  KY_Min varchar(20),
  KY_JL varchar(20),
  Memo varchar(500),
  JSFZR varchar(20),
  CZFZR varchar(20),
  SHRY varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (CFBH)
);

create table QS_CertifierB (
  id @AUTOID,
  CFBH varchar(30) not null,
  KYSYBH varchar(30),
  QDZ numeric(18,2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);
create index if not exists ix_QS_CertifierB_cfbh on QS_CertifierB (CFBH);

create table QS_CertifierC (
  id @AUTOID,
  CFBH varchar(30) not null,
  KSSYBH varchar(30),
  ZBZ varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);
create index if not exists ix_QS_CertifierC_cfbh on QS_CertifierC (CFBH);

-- The laboratory's technical documents: a tree of topics, each with its text as HTML.
create table qs_docs (
  nid integer not null,
  topic varchar(100),
  pid integer,
  Content text,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (nid)
);
