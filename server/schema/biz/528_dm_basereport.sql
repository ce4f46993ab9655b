-- The last filter of each stores report, per company, user and report (rptname: the report
-- screen's caption). The class ids are those of DM_MatClass.
create table Dm_BaseReportDefault (
  compid varchar(2) not null,
  userid varchar(10) not null,
  rptname varchar(50) not null,
  factid varchar(2),
  WHID varchar(10),
  bdate @DATETIME,
  edate @DATETIME,
  deptid varchar(10),
  matid varchar(30),
  matname varchar(100),
  bclsid integer,
  mclsid integer,
  sclsid integer,
  vendid varchar(20),
  primary key (compid, userid, rptname)
);
