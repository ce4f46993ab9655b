-- Accounting months per factory and subsystem; closed '1' once the month is closed, '0' while open.
create table SYS_CloseAccount (
  cayymm varchar(6) not null,
  factid varchar(2) not null,
  syscode varchar(6) not null,
  bdate @DATETIME,
  edate @DATETIME,
  closed varchar(1),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (factid, syscode, cayymm)
);
