-- Returns of raw material to a supplier: a header per document and a line per silo the material
-- leaves. A return counts in its silos' stock (−BAKqty on BakDate) once saved; chk is kept for
-- the month settlement and never set by the return screen.
create table MM_BACK (
  BAKid varchar(30) not null,
  BakDate @DATETIME,
  vendid varchar(20),
  Baktype varchar(2),
  bakempid varchar(20),
  factid varchar(2),
  DeliverType varchar(2),
  chk varchar(1),
  memo varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (BAKid)
);
create index if not exists ix_mm_back_date on MM_BACK (BakDate);

create table MM_BACKb (
  id @AUTOID,
  bakid varchar(30) not null,
  stkid varchar(20),
  matid varchar(20),
  matName varchar(100),
  matSpec varchar(100),
  BAKqty numeric(18,3),
  unit varchar(10),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);
create index if not exists ix_mm_backb_bakid on MM_BACKb (bakid);
create index if not exists ix_mm_backb_stkid on MM_BACKb (stkid);

-- Silo transfers: tranqty leaves oldstkid and enters newstkid on ChgStkdate. Both silos hold the
-- same material of the same plant.
create table MM_StkChg (
  ChgStkid varchar(30) not null,
  ChgStkdate @DATETIME,
  factid varchar(2),
  empid varchar(20),
  oldstkid varchar(20),
  matid varchar(20),
  matName varchar(100),
  matSpec varchar(100),
  oldqty numeric(18,3),
  newstkid varchar(20),
  tranqty numeric(18,3),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (ChgStkid)
);
create index if not exists ix_mm_stkchg_old on MM_StkChg (oldstkid);
create index if not exists ix_mm_stkchg_new on MM_StkChg (newstkid);

-- Stock counts of a plant's month: the lines, one per silo, are made by MM_CalcChkQty with the
-- book quantity; the counted quantity is typed and adqty (counted − book) counts in the silo's
-- stock on the count's day: Chkdate, or the last day of ChkYYMM when Chkdate is later.
create table MM_StkChkH (
  Chkid varchar(30) not null,
  factid varchar(2),
  ChkYYMM varchar(6),
  Chkdate @DATETIME,
  chktype varchar(20),
  empid varchar(20),
  memo varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (Chkid)
);
create index if not exists ix_mm_stkchkh_yymm on MM_StkChkH (ChkYYMM);

create table MM_StkChkB (
  Chkid varchar(30) not null,
  stkid varchar(20) not null,
  matid varchar(20),
  matName varchar(100),
  matSpec varchar(100),
  accountqty numeric(18,3),
  Chkqty numeric(18,3),
  adqty numeric(18,3),
  unit varchar(10),
  chkempid varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (Chkid, stkid)
);
create index if not exists ix_mm_stkchkb_stkid on MM_StkChkB (stkid);
