-- Production task sheets (pd_shiph) and the truck trips delivered against them (pd_shipb).
-- shipdate is YYYYMMDD text, shiptime of a sheet HHMM; saletype SH a task sheet, AD a
-- shortage/overage adjustment; chk1 Y once shipping is confirmed, chk2 Y once sold; closed '0'
-- open, '1' closed. sumqty and shipcount are the sum of the trips' shipqty and their number, kept
-- by the trip procedures (Pd_SaveTrip, Pd_DeleteTrip) under the sheet's lock.
create table pd_shiph (
  compid varchar(2) not null,
  factid varchar(2) not null,
  shipid varchar(20) not null,
  saletype varchar(2),
  invitem varchar(20),
  shipdate varchar(8),
  shiptime varchar(4),
  preQty numeric(18,2),
  sumqty numeric(18,2),
  shipcount integer,
  ordid varchar(12),
  ordtype varchar(2),
  custid varchar(20),
  custName varchar(100),
  engname varchar(200),
  workpart varchar(200),
  sendaddr varchar(200),
  regid varchar(1),
  miles numeric(10,2),
  empid varchar(20),
  faempid varchar(20),
  imempid varchar(20),
  carmoney varchar(1),
  POND varchar(1),
  strength varchar(20),
  stgid varchar(12),
  formulaid varchar(30),
  slump varchar(20),
  diameter varchar(20),
  CNO varchar(100),
  memo varchar(200),
  chk1 varchar(1),
  chk2 varchar(1),
  closed varchar(1),
  ph18 numeric(18,2),
  ph28 numeric(18,2),
  ph19 numeric(18,2),
  ordh39date varchar(8),
  uniprice numeric(12,2),
  sumprice numeric(12,2),
  relshipid varchar(20),
  adflag varchar(1),
  seno varchar(20),
  adtype varchar(2),
  complainid varchar(20),
  invfactid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, factid, shipid)
);

create index if not exists ix_pd_shiph_day on pd_shiph (factid, shipdate);
create index if not exists ix_pd_shiph_ordid on pd_shiph (ordid);

-- Extra charges of a sheet, copied from the contract's surcharges (SD_ordc).
create table PD_ShipA (
  shipid varchar(20) not null,
  addid varchar(12) not null,
  addname varchar(50),
  addprice numeric(12,2),
  primary key (shipid, addid)
);

-- Pump trucks of a sheet with their drivers; qty the quantity pumped, filled at confirmation.
create table PD_ShipC (
  shipid varchar(20) not null,
  carid varchar(20) not null,
  empid varchar(20),
  qty numeric(18,2),
  addmoney numeric(12,2),
  primary key (shipid, carid)
);

-- Trips: bodyno numbers the trips of a sheet from 1 (serino equals it). A trip's quantity is
-- mixqty + pb27 + adjustqty + backout + leaveout + pb22 - backqty - lossqty; formulaid2 the
-- mortar mix of the mortar pb22; pb23 the net weight, pb28 the weighbridge gross weight; pb31 'Y'
-- on trips entered afterwards.
create table pd_shipb (
  compid varchar(2) not null,
  factid varchar(2) not null,
  shipid varchar(20) not null,
  bodyno integer not null,
  serino integer,
  shipdate varchar(8),
  formulaid varchar(30),
  formulaid2 varchar(30),
  shipqty numeric(18,2),
  carid varchar(20),
  empid varchar(20),
  banji varchar(1),
  mixqty numeric(18,2),
  pb22 numeric(18,2),
  leaveout numeric(18,2),
  backout numeric(18,2),
  adjustqty numeric(18,2),
  pb27 numeric(18,2),
  lossqty numeric(18,2),
  leaveqty numeric(18,2),
  backqty numeric(18,2),
  shiptime @DATETIME,
  atime @DATETIME,
  ltime @DATETIME,
  backtime @DATETIME,
  pb26 numeric(10,2),
  pb28 numeric(18,2),
  pb23 numeric(18,2),
  pb31 varchar(1),
  memo varchar(200),
  updid varchar(50),
  updtime @DATETIME,
  primary key (compid, factid, shipid, bodyno)
);

create index if not exists ix_pd_shipb_car on pd_shipb (carid, shipdate);
create index if not exists ix_pd_shipb_sheet on pd_shipb (factid, shipid, bodyno);

-- The drivers of a truck: active drivers holding a card of it or named as its main driver.
create view VPm_CarDriver as
select c.carid, e.empid, e.empname
from pub_car c
join hr_employee e on e.driver = '1' and e.onoff = '1'
  and (e.empid = c.empid or exists (select 1 from pub_card d where d.empid = e.empid and d.carid = c.carid));

-- Sheets of an older database get the totals of their trips once.
update pd_shiph set
  sumqty = (select coalesce(sum(b.shipqty), 0) from pd_shipb b
            where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid),
  shipcount = (select count(*) from pd_shipb b
               where b.compid = pd_shiph.compid and b.factid = pd_shiph.factid and b.shipid = pd_shiph.shipid)
where shipcount is null;
