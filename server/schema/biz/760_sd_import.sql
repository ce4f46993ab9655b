-- The data-exchange catalogue: one row per table that travels between the sites. TSQL selects the
-- rows sent (placeholders =:#factid#, =:#btdate#, =:#etdate#), DSQL deletes the rows they replace
-- on the receiving side, FName is the file-name part of the transfer file; the six flags ('1'/'0')
-- say which level may import (t/d/s + indata) or export (outdata) the table: t headquarters,
-- d subsidiaries, s branch plants. tranOPT: 1 whole table, 2 by date, 3 by plant.
create table Sd_ImportSource (
  tabName varchar(50) not null,
  tabCnName varchar(100),
  tranOPT integer,
  PkName varchar(100),
  TSQL text,
  DSQL text,
  FName varchar(50),
  tindata varchar(1),
  toutdata varchar(1),
  dindata varchar(1),
  doutdata varchar(1),
  sindata varchar(1),
  soutdata varchar(1),
  primary key (tabName)
);

-- The selection list of one workstation (ipid), user, plant and direction (iFlag 1 import,
-- 2 export), built from the catalogue by PSd_InsertImportSource; chk '1' marks a chosen table.
create table Sd_ImportData (
  ipid varchar(20) not null,
  userid varchar(10) not null,
  factid varchar(2) not null,
  iFlag integer not null,
  tabName varchar(50) not null,
  chk varchar(1),
  tabCnName varchar(100),
  tranOpt integer,
  TSQL text,
  DSQL text,
  FName varchar(50),
  primary key (ipid, userid, factid, iFlag, tabName)
);
