-- How the consumption import reads each mixer (BJNO) of a plant: the kind of source (DType), its
-- connection string and query, and the transfer table (tTabName) on the business database that
-- receives the copied records. ConStr is kept enciphered (secretbox under the deployment key).
-- A transfer table serves one mixer only: two mixers of a plant on one table would overwrite
-- each other's records.
create table MM_UseParm (
  compid varchar(2) not null,
  factid varchar(2) not null,
  BJNO varchar(2) not null,
  DType varchar(20),
  SDBName varchar(100),
  sTabName varchar(100),
  tTabName varchar(100),
  dFieldName varchar(50),
  ConStr text,
  TSQL text,
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, factid, BJNO),
  unique (factid, tTabName)
);
