-- Material requirements plans: the expected volume of a plant's month (mrpShipQty, from
-- MM_CalcPreQty), the volume planned for (adShipQty) on one standard mix of the plant, and the
-- lines MM_CalcMRP writes, one per material of the mix: the standard quantity for the volume, the
-- stock on hand in the plant's silos and what is still to buy, in tonnes.
create table MM_Mrp (
  mrpID varchar(30) not null,
  mrpYYMM varchar(6),
  factid varchar(2),
  mrpShipQty numeric(18,2),
  adShipQty numeric(18,2),
  calcFormulaid varchar(30),
  mrpempid varchar(20),
  memo varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (mrpID)
);

create table MM_Mrpb (
  mrpid varchar(30) not null,
  matid varchar(30) not null,
  matName varchar(100),
  matSpec varchar(100),
  mrpQty numeric(18,3),
  unit varchar(10),
  nowQty numeric(18,3),
  wantQty numeric(18,3),
  primary key (mrpid, matid)
);
