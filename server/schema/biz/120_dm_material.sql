-- Material master. The units: mUnitId the stock-keeping unit, then the units of requisition (qg),
-- purchase (cg), receipt (jh), stock (kc) and issue (ck).
create table Dm_Material (
  matid varchar(30) not null,
  matname varchar(100),
  matspec varchar(100),
  mUnitId varchar(10),
  qgUnitId varchar(10),
  cgUnitId varchar(10),
  jhUnitId varchar(10),
  kcUnitId varchar(10),
  ckUnitId varchar(10),
  compid varchar(2),
  factid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (matid)
);
