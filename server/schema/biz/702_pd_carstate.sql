-- Where each truck stands, kept by the trip procedures: car16 'P' in the plant, 'U' out on the
-- trip of sheet shipid at plant shipfactid that left at shippb12; shippb13 the truck's place in
-- the plant's queue (the last one back the highest). car12 'x' marks an in-use mixer truck.
create table pub_car (
  car12 varchar(1),
  car16 varchar(1) default 'P',
  shipid varchar(20),
  shipfactid varchar(2),
  shippb12 @DATETIME,
  shippb13 integer
);

-- One row per trip with its sheet's fields; tqty and tcnt the sheet's shipped quantity and trips;
-- carstates the trip's latest stage.
create view VPm_CarStates as
select b.shipdate, h.engname, b.carid, b.empid, b.shiptime, b.atime, b.ltime, b.backtime,
  case when b.backtime is not null then '已回厂'
       when b.ltime is not null then '离开工地'
       when b.atime is not null then '到达工地'
       else '出厂' end as carstates,
  b.shipqty, h.miles, h.sendaddr, h.workpart, b.shipid, b.factid, h.custid, h.custName as custname,
  h.preQty as preqty, h.sumqty as tqty, h.shipcount as tcnt, h.regid, b.bodyno
from pd_shipb b
join pd_shiph h on h.compid = b.compid and h.factid = b.factid and h.shipid = b.shipid;
