-- Standard mix designs of a factory and their material quantities per cubic metre. zzl is the
-- designed mass of one cubic metre (the dispatch takes a trip's net weight from it); useing '1'
-- while the mix is in use; lb the season class.
create table QS_BOM (
  compid varchar(2),
  factid varchar(2) not null,
  formulaid varchar(30) not null,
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
  TestID varchar(30),
  jbff varchar(20),
  jdff varchar(20),
  yhff varchar(20),
  lb varchar(10),
  memo varchar(200),
  useing varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (factid, formulaid)
);

-- One line per material of a mix; matTestID the laboratory test of the batch the quantity is for.
create table QS_BOMb (
  compid varchar(2),
  factid varchar(2) not null,
  formulaid varchar(30) not null,
  matid varchar(30) not null,
  matTestID varchar(30),
  matType varchar(20),
  matname varchar(100),
  matSpec varchar(100),
  vendName varchar(100),
  qty numeric(18,2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (factid, formulaid, matid)
);
