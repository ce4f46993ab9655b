-- Raw-material intakes: a header per document (IMPtype '01' truck over the weighbridge, '02' ship)
-- and a line per truck or ship. chk 'Y' once confirmed; a confirmed document counts in the stock
-- of its lines' silos and in the received totals of the purchase orders its lines name (priorId).
create table MM_IMP (
  IMPid varchar(30) not null,
  IMPdate @DATETIME,
  IMPtype varchar(2),
  DeliverType varchar(2),
  unit varchar(2),
  factid varchar(2),
  IMPEmpid varchar(20),
  vendid varchar(20),
  matid varchar(20),
  matName varchar(100),
  matSpec varchar(100),
  chk varchar(1),
  memo varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (IMPid)
);
create index if not exists ix_mm_imp_date on MM_IMP (IMPtype, IMPdate);

-- Truck lines weigh gross (recqty), tare (CarQty) and a deduction (discount); ship lines carry a
-- factor in discount and the draught readings on arrival and departure. factqty is the net.
create table MM_IMPb (
  id @AUTOID,
  impid varchar(30) not null,
  stkid varchar(20),
  recqty numeric(18,3),
  CarQty numeric(18,3),
  discount numeric(18,4),
  factqty numeric(18,3),
  ShipCarID varchar(30),
  ShipVendid varchar(20),
  VendShipid varchar(30),
  ShipQty numeric(18,3),
  inTime @DATETIME,
  outTime @DATETIME,
  inBoatL1 numeric(18,3),
  inBoatL2 numeric(18,3),
  inBoatR1 numeric(18,3),
  inBoatR2 numeric(18,3),
  outBoatL1 numeric(18,3),
  outBoatL2 numeric(18,3),
  outBoatR1 numeric(18,3),
  outBoatR2 numeric(18,3),
  priorId varchar(30),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);
create index if not exists ix_mm_impb_impid on MM_IMPb (impid);
create index if not exists ix_mm_impb_stkid on MM_IMPb (stkid);
create index if not exists ix_mm_impb_priorid on MM_IMPb (priorId);

-- Test requests to the laboratory for the material of an intake.
create table QS_SYWTD (
  WTBH varchar(30) not null,
  WTRQ @DATETIME,
  IMPORTID varchar(30),
  matID varchar(20),
  matName varchar(100),
  matSpec varchar(100),
  Vendid varchar(20),
  WTCS varchar(100),
  WTR varchar(20),
  FACTID varchar(2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (WTBH)
);
