-- Sales contract headers. ordid is the first column: the audit passes the list's first column.
-- Dates are eight-digit YYYYMMDD text.
create table SD_Ordh (
  ordid varchar(12) not null,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  Custid varchar(12),
  custName varchar(100),
  EngName varchar(100),
  primary key (ordid)
);
