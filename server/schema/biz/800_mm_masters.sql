-- The raw-material master with its eight types; a material in use (useing '1') is offered to the
-- supplier products.
create table MM_Material (
  matid varchar(20) not null,
  matname varchar(100),
  matspec varchar(100),
  matType varchar(20),
  imunit varchar(10),
  useing varchar(1),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (matid)
);

-- Silos and stock bins, one material each. stkid is unique over all plants: the stock documents
-- name a silo by its code alone. curqty is the silo's book quantity, kept by MM_StockRefresh from
-- the silo's movements; onoff 'Y' once the opening stock is posted.
create table MM_Stock (
  stkid varchar(20) not null,
  factid varchar(2),
  stkname varchar(50),
  matid varchar(20),
  matName varchar(100),
  matSpec varchar(100),
  unit varchar(10),
  minqty numeric(18,3),
  maxqty numeric(18,3),
  curqty numeric(18,3),
  curPrice numeric(18,4),
  onoff varchar(1),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (stkid)
);

-- The opening stock of a silo: its first movement.
create table MM_StkInit (
  initstkid varchar(30) not null,
  factid varchar(2),
  stkid varchar(20),
  matid varchar(20),
  matName varchar(100),
  matSpec varchar(100),
  initqty numeric(18,3),
  initStkdate @DATETIME,
  initprice numeric(18,4),
  empid varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (initstkid)
);
create index if not exists ix_mm_stkinit_stkid on MM_StkInit (stkid);

-- The serial settings of a plant's weighbridge, one row per plant; every column is text.
create table MM_pond (
  FactID varchar(2) not null,
  pondname varchar(50),
  port varchar(2),
  rate varchar(10),
  parity varchar(1),
  begbit varchar(2),
  endbit varchar(2),
  inputmode varchar(10),
  bits varchar(2),
  flag varchar(10),
  seq varchar(2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (FactID)
);

-- A mixer's own material name (fpzgg) per plant, mapped to the raw material it means.
create table MM_BanJiSPC (
  factid varchar(2) not null,
  fpzgg varchar(50) not null,
  matid varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (factid, fpzgg)
);

-- Month settlements of the raw materials: a header per settlement and its figures per material
-- (opening, intake, consumption and closing, each quantity, unit price and amount). CalcType is
-- "例行结算" (routine) or "临时结算" (extra); calcdone is when MM_MonthCalc last computed the
-- settlement, empty for one never computed. Only MM_MonthCalc makes and removes lines, one per
-- material; their figures may be corrected by hand.
create table MM_Calc (
  calcid varchar(30) not null,
  calcyymm varchar(6),
  Calcdate @DATETIME,
  factid varchar(2),
  CalcType varchar(20),
  empid varchar(20),
  memo varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  calcdone @DATETIME,
  primary key (calcid)
);

create table MM_Calcb (
  calcid varchar(30) not null,
  matid varchar(20) not null,
  matname varchar(100),
  matspec varchar(100),
  lastqty numeric(18,3),
  lastprice numeric(18,4),
  lastcost numeric(18,2),
  inqty numeric(18,3),
  inprice numeric(18,4),
  incost numeric(18,2),
  useqty numeric(18,3),
  useprice numeric(18,4),
  usecost numeric(18,2),
  nowqty numeric(18,3),
  nowprice numeric(18,4),
  nowcost numeric(18,2),
  primary key (calcid, matid)
);
create index if not exists ix_mm_calcb_matid on MM_Calcb (matid);
