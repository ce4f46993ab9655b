-- The stores' material classes, unit conversions, warehouses and storage locations, and the
-- views over them that the shared lookups, pick lists and the material card read.

-- Material classes, a tree of at most three levels: clsLevel 0 big, 1 middle, 2 small.
create table DM_MatClass (
  id integer not null,
  pid integer,
  clsNO varchar(20),
  clsName varchar(50),
  clsLevel integer,
  enable varchar(1),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (id)
);

-- Unit conversions of a material: zhbl units of tunitid per unit of sunitid.
create table DM_Mat_Unit (
  matid varchar(30) not null,
  sunitid varchar(10) not null,
  tunitid varchar(10) not null,
  zhbl numeric(18,6),
  bzxx varchar(200),
  updid varchar(10),
  updtime @DATETIME,
  primary key (matid, sunitid, tunitid)
);

-- Warehouses of a company: keeper (linkman, an employee), in use (syf), storage locations used
-- (AreaFlag), issue rule (outRule, a pub_OutRule row) and negative stock allowed (yxfkc); the
-- flags are text '1'/'0'.
create table DM_WareHouseZd (
  compid varchar(2) not null,
  factid varchar(2),
  whid varchar(10) not null,
  whname varchar(50),
  linkman varchar(10),
  syf varchar(1),
  whAddr varchar(100),
  whTel varchar(30),
  whFax varchar(30),
  AreaFlag varchar(1),
  outRule varchar(2),
  yxfkc varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, whid)
);

-- Storage locations of a warehouse.
create table DM_WareHouseMx (
  compid varchar(2) not null,
  whid varchar(10) not null,
  areaid varchar(10) not null,
  aname varchar(50),
  remark varchar(200),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, whid, areaid)
);

-- The three class levels. Ids are shown as text so the pick dialog's filters search them; bclsid
-- and mclsid are the class numbers of the parents, as the material list joins them.
create view VDm_MatBClass as
select cast(c.id as varchar(20)) as clsid, cast(c.pid as varchar(20)) as pid, c.clsNO as clsno,
       c.clsName as clsname, c.compid
from DM_MatClass c
where c.clsLevel = 0;

create view VDm_MatMClass as
select cast(c.id as varchar(20)) as clsid, cast(c.pid as varchar(20)) as pid, c.clsNO as clsno,
       c.clsName as clsname, b.clsNO as bclsid, c.compid
from DM_MatClass c
left join DM_MatClass b on b.id = c.pid
where c.clsLevel = 1;

create view VDm_MatSClass as
select cast(c.id as varchar(20)) as clsid, cast(c.pid as varchar(20)) as pid, c.clsNO as clsno,
       c.clsName as clsname, b.clsNO as bclsid, m.clsNO as mclsid, c.compid
from DM_MatClass c
left join DM_MatClass m on m.id = c.pid
left join DM_MatClass b on b.id = m.pid
where c.clsLevel = 2;

-- Materials with the class numbers of their class and its parents, whatever level the class is on.
create view VDm_Material as
select d.matid, d.compid, d.msname, d.mCnName as mcnname, d.matSP as matsp, d.mUnitId as munitid,
       case c.clsLevel when 0 then c.clsNO when 1 then p.clsNO else g.clsNO end as bclsno,
       case c.clsLevel when 1 then c.clsNO when 2 then p.clsNO end as mclsno,
       case c.clsLevel when 2 then c.clsNO end as sclsno
from Dm_Material d
left join DM_MatClass c on c.id = d.mClsId
left join DM_MatClass p on p.id = c.pid
left join DM_MatClass g on g.id = p.pid;
