-- The dispatch board's pages, written by PPm_ShipLeaderQuery for one workstation (ipid) and user:
-- page qkey shows the sheets shipid1 to shipid6 (empty where the page has fewer) of plant factid,
-- and every row carries the totals of the query: sheets, shipped and planned quantity, trips.
create table Pm_ShipLeader (
  userid varchar(8) not null,
  ipid varchar(30) not null,
  qkey integer not null,
  factid varchar(30),
  shipid1 varchar(20),
  shipid2 varchar(20),
  shipid3 varchar(20),
  shipid4 varchar(20),
  shipid5 varchar(20),
  shipid6 varchar(20),
  tShipCount integer,
  tQty numeric(18,2),
  tPreQty numeric(18,2),
  tCar integer,
  primary key (ipid, userid, qkey)
);

-- A card of the board: one task sheet with what the dispatcher watches.
create view VPm_ShipLeaderQuery as
select h.compid, h.factid, h.shipid, h.shipdate, h.saletype, h.custName as custname, h.engname, h.sendaddr,
  h.workpart, h.stgid, h.formulaid, h.shiptime, h.sumqty as sumQty, h.preQty, h.shipcount, h.POND as pond,
  h.slump
from pd_shiph h;

-- The trips of a card with the driver's name and the sheet's distance.
create view VPm_ShipLeaderDetail as
select b.compid, b.factid, b.shipid, b.bodyno, b.carid, b.empid, e.empname, b.shiptime, b.atime, b.ltime,
  b.backtime, h.miles
from pd_shipb b
join pd_shiph h on h.compid = b.compid and h.factid = b.factid and h.shipid = b.shipid
left join hr_employee e on e.empid = b.empid;

-- The truck states of a plant's days, a truck's latest trip and its current sheet for the rota, and
-- the board's cards by sheet number.
create index if not exists ix_pd_shipb_day on pd_shipb (factid, shipdate);
create index if not exists ix_pd_shipb_cartime on pd_shipb (carid, shiptime, bodyno);
create index if not exists ix_pd_shiph_shipid on pd_shiph (shipid, factid);
