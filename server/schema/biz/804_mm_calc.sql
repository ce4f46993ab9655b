-- Consumption of raw materials: a header per plant and day and a line per silo. A line counts in
-- its silo's stock (−UseQty on Usedate) once saved.
create table MM_Used (
  Useid varchar(30) not null,
  Usedate @DATETIME,
  Factid varchar(2),
  Empid varchar(20),
  shipqty numeric(18,2),
  chk varchar(1),
  memo varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (Useid)
);
create index if not exists ix_mm_used_date on MM_Used (Usedate);

create table MM_UsedB (
  ID @AUTOID,
  Useid varchar(30) not null,
  stkid varchar(20),
  matid varchar(20),
  matName varchar(100),
  matSpec varchar(100),
  CurrentQty numeric(18,4),
  StdQty numeric(18,4),
  UseQty numeric(18,4),
  wcsl numeric(18,4),
  cType varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);
create index if not exists ix_mm_usedb_useid on MM_UsedB (Useid);
create index if not exists ix_mm_usedb_stkid on MM_UsedB (stkid);

-- The yearly table of a plant's raw materials: per material the closing price and quantity of
-- each month's latest routine settlement, written by MM_impMat.
create table MM_matYearList (
  yyyy varchar(4) not null,
  factid varchar(2) not null,
  matid varchar(20) not null,
  matname varchar(100),
  matspec varchar(100),
  "1mprice" numeric(18,4),
  "1mqty" numeric(18,3),
  "2mprice" numeric(18,4),
  "2mqty" numeric(18,3),
  "3mprice" numeric(18,4),
  "3mqty" numeric(18,3),
  "4mprice" numeric(18,4),
  "4mqty" numeric(18,3),
  "5mprice" numeric(18,4),
  "5mqty" numeric(18,3),
  "6mprice" numeric(18,4),
  "6mqty" numeric(18,3),
  "7mprice" numeric(18,4),
  "7mqty" numeric(18,3),
  "8mprice" numeric(18,4),
  "8mqty" numeric(18,3),
  "9mprice" numeric(18,4),
  "9mqty" numeric(18,3),
  "10mprice" numeric(18,4),
  "10mqty" numeric(18,3),
  "11mprice" numeric(18,4),
  "11mqty" numeric(18,3),
  "12mprice" numeric(18,4),
  "12mqty" numeric(18,3),
  primary key (yyyy, factid, matid)
);
create index if not exists ix_mm_calc_yymm on MM_Calc (factid, calcyymm);

-- Settlements of an older database that hold lines were computed by a run: they count as settled
-- from the upgrade on.
update MM_Calc set calcdone = getdate()
where calcdone is null and exists (select 1 from MM_Calcb b where b.calcid = MM_Calc.calcid);
