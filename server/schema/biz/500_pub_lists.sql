-- Code lists: one row per code of one list, ctype holding the list's Chinese name; prop1 to
-- prop10 carry what a list needs beside code and name. idnum: the highest of the table + 1.
create table pub_BaseData (
  idnum integer not null,
  ctype varchar(50) not null,
  code varchar(30) not null,
  codename varchar(100),
  prop1 varchar(100),
  prop2 varchar(100),
  prop3 varchar(100),
  prop4 varchar(100),
  prop5 varchar(100),
  prop6 varchar(100),
  prop7 varchar(100),
  prop8 varchar(100),
  prop9 varchar(100),
  prop10 varchar(100),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (idnum)
);

-- Configured pick lists, one per list key (djlx) and company. The list reads
-- "select fld1Name as fld1Caption, fld2Name as fld2Caption from TabName where 1 = 1 CWhere";
-- Par1Name and Par2Name are the columns the two filters of the pick dialog search. CWhere may
-- name :compid and :factid, bound to the login company and factory.
create table pub_GenQueryData (
  djlx varchar(50) not null,
  compid varchar(2) not null,
  fld1Name varchar(100),
  fld1Caption varchar(50),
  fld2Name varchar(100),
  fld2Caption varchar(50),
  Par1Name varchar(100),
  Par2Name varchar(100),
  TabName text,
  CWhere text,
  updid varchar(10),
  updtime @DATETIME,
  primary key (djlx, compid)
);
