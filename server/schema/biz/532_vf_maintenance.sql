-- Maintenance groups (预排保养群组): BYFlag '1' a preventive-maintenance group, FixFlag '1' a repair
-- group; their repair items and the materials each item uses.
create table Vf_FixGroupZd (
  code varchar(20) not null,
  cdesc varchar(100),
  BYFlag varchar(1),
  FixFlag varchar(1),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (code)
);

create table VF_FixGroupXmMx (
  code varchar(20) not null,
  wxxm varchar(20) not null,
  bzxx varchar(200),
  updid varchar(10),
  updtime @DATETIME,
  primary key (code, wxxm)
);

create table VF_FixGroupMatMx (
  id @AUTOID,
  code varchar(20) not null,
  wxxm varchar(20),
  matid varchar(30),
  qty numeric(18,4),
  unitid varchar(10),
  updid varchar(10),
  updtime @DATETIME
);

-- Maintenance plans (预排保养) per company, factory and month (yymm 'yyyyMM'): per vehicle the days
-- planned ('1' ticked) and the group a service needs; and the days it was carried out.
create table Vf_SbYbby (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  sbbm varchar(20) not null,
  N01 varchar(1), N02 varchar(1), N03 varchar(1), N04 varchar(1), N05 varchar(1), N06 varchar(1),
  N07 varchar(1), N08 varchar(1), N09 varchar(1), N10 varchar(1), N11 varchar(1), N12 varchar(1),
  N13 varchar(1), N14 varchar(1), N15 varchar(1), N16 varchar(1), N17 varchar(1), N18 varchar(1),
  N19 varchar(1), N20 varchar(1), N21 varchar(1), N22 varchar(1), N23 varchar(1), N24 varchar(1),
  N25 varchar(1), N26 varchar(1), N27 varchar(1), N28 varchar(1), N29 varchar(1), N30 varchar(1),
  N31 varchar(1),
  code varchar(20),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, factid, yymm, sbbm)
);

create table Vf_SbYbbyZx (
  compid varchar(2) not null,
  factid varchar(2) not null,
  yymm varchar(6) not null,
  sbbm varchar(20) not null,
  N01 varchar(1), N02 varchar(1), N03 varchar(1), N04 varchar(1), N05 varchar(1), N06 varchar(1),
  N07 varchar(1), N08 varchar(1), N09 varchar(1), N10 varchar(1), N11 varchar(1), N12 varchar(1),
  N13 varchar(1), N14 varchar(1), N15 varchar(1), N16 varchar(1), N17 varchar(1), N18 varchar(1),
  N19 varchar(1), N20 varchar(1), N21 varchar(1), N22 varchar(1), N23 varchar(1), N24 varchar(1),
  N25 varchar(1), N26 varchar(1), N27 varchar(1), N28 varchar(1), N29 varchar(1), N30 varchar(1),
  N31 varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, factid, yymm, sbbm)
);
