-- The stock and price views the stores guards read (the closing documents Dm_GuanZhangZd and the
-- warehouses' AreaFlag are in the stores master tables).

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
