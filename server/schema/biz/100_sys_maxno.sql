-- Numbering rules of the documents, one row per form caption. idformat names the parts of a
-- number in order, joined by "+": 厂别 (factory code), 前缀 (prefix), YYMMDD or YYYYMMDD (the
-- document date) and 流水号 (the serial, last, zero-padded to lshlen digits). tbname.fldname is
-- where the documents keep their numbers. suffix, fldate, fldfactid and dateType are part of no
-- format; numbers do not use them.
create table SYS_MaxNo (
  frmcaption varchar(50) not null,
  tbname varchar(50),
  fldname varchar(50),
  prefix varchar(20),
  suffix varchar(20),
  idformat varchar(50),
  lshlen integer,
  fldate varchar(50),
  fldfactid varchar(50),
  dateType varchar(10),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (frmcaption)
);

-- The last serial drawn per rule and stem (the number without its serial); CreateMaxNo draws by
-- incrementing lastno in one statement.
create table SYS_MaxNoSerial (
  frmcaption varchar(50) not null,
  stem varchar(20) not null,
  lastno integer not null,
  primary key (frmcaption, stem)
);
