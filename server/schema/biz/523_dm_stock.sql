-- Month closing of the general stores, the storage-location flag of warehouses, and the stock
-- and price views the stores guards read.

-- Closing documents: djlx '1' opening stock, '2' month closed, for month yymm (yyyyMM).
create table Dm_GuanZhangZd (
  djbh varchar(20) not null,
  factid varchar(2),
  compid varchar(2),
  yymm varchar(6),
  djlx varchar(1),
  primary key (djbh)
);

-- areaflag '1': lines booked into the warehouse need a storage location.
create table DM_WareHouseZd (
  compid varchar(2) not null,
  whid varchar(10) not null,
  areaflag varchar(1),
  primary key (compid, whid)
);

-- Stock by batch counting the lines of unaudited documents too, and the price of a batch. The
-- stores documents define them over their lines; until they exist they have their columns and
-- no rows.
create view VDm_MatQty_BNO_UnCheck as
select cast(null as varchar(2)) as compid, cast(null as varchar(2)) as factid, cast(null as varchar(10)) as whid,
       cast(null as varchar(10)) as storeid, cast(null as varchar(30)) as matid, cast(null as varchar(30)) as bno,
       cast(0 as numeric(18,4)) as qty
where 1 = 0;

create view VDm_MatPrice_BNO as
select cast(null as varchar(2)) as compid, cast(null as varchar(2)) as factid, cast(null as varchar(10)) as whid,
       cast(null as varchar(10)) as storeid, cast(null as varchar(30)) as matid, cast(null as varchar(30)) as bno,
       cast(0 as numeric(18,6)) as price
where 1 = 0;
