-- Asset cards, one per asset of a company: classes (Am_FaClass idno of levels 0, 1, 2), plants,
-- keeper, value and the depreciation data the card dialog fixes when it posts the card
-- (WriteDate). isList '1' marks a listed low-value item, DeleteFlag '1' a reduced, scrapped or
-- sold asset, LeadFlag the issue state ('1' in store). The rates keep their full precision.
create table Am_Card (
  id @AUTOID,
  compid varchar(2) not null,
  FACode varchar(20) not null,
  FAName varchar(100),
  Fowner varchar(2),
  Fuser varchar(2),
  bClsID varchar(20),
  mClsID varchar(20),
  sClsID varchar(20),
  SpecificationMode varchar(20),
  Admin varchar(20),
  Flocation varchar(100),
  FAValue double precision,
  FUseFor varchar(100),
  FAStateCode varchar(20),
  FAVariCode varchar(20),
  DeptCode varchar(20),
  Product varchar(100),
  CarNO varchar(20),
  Remark varchar(200),
  RecDate @DATETIME,
  WriteDate @DATETIME,
  isList varchar(1) default '0',
  DeleteFlag varchar(1) default '0',
  LeadFlag varchar(1) default '1',
  DeprMethod varchar(20),
  UseYears double precision,
  SalRate double precision,
  SalValue double precision,
  YearDepr double precision,
  MDeprRate double precision,
  MDepr double precision,
  SumUse double precision,
  MUse double precision,
  UnitDepr double precision,
  FactValue double precision,
  DeprSum double precision default 0,
  DeprMothes integer default 0,
  ForeignCurrCode varchar(20),
  AccRate double precision,
  ForeignValue double precision,
  FACcode varchar(30),
  DeprCcode varchar(30),
  DeprMoneyCcode varchar(30),
  updid varchar(10),
  updtime @DATETIME,
  unique (compid, FACode)
);

-- The numbering rule of a plant: IdRule a code of 资产编号格式, NBit the digits of the serial.
create table Am_FaIdRule (
  id @AUTOID,
  compid varchar(2),
  factid varchar(2) not null,
  IdRule varchar(2),
  NBit varchar(2),
  updid varchar(10),
  updtime @DATETIME
);

-- The last asset serial drawn per company and stem (the number without its serial);
-- PAm_CreateFaNumber draws by incrementing lastno in one statement.
create table Am_FaNumberSerial (
  compid varchar(2) not null,
  stem varchar(20) not null,
  lastno integer not null,
  primary key (compid, stem)
);

-- The card with readable names for the card dialog's page 资产信息.
create view vam_Card as
select c.compid, c.FACode as facode, c.FAName as faname,
  c.Fowner as fowner, fo.factname as fownername, c.Fuser as fuser, fu.factname as fusername,
  b.clsNO as bClsNo, m.clsNO as mClsNO, s.clsNO as sClsNo,
  sp.codename as spc, c.Flocation, e.empname as admin, d.name as DeptCode,
  st.codename as FAStateCode, c.Product, va.codename as FAVariCode, c.FAValue, c.FUseFor
from Am_Card c
left join pub_factory fo on fo.compid = c.compid and fo.factid = c.Fowner
left join pub_factory fu on fu.compid = c.compid and fu.factid = c.Fuser
left join Am_FaClass b on b.idno = c.bClsID
left join Am_FaClass m on m.idno = c.mClsID
left join Am_FaClass s on s.idno = c.sClsID
left join pub_BaseData sp on sp.ctype = '资产规格型号设置' and sp.code = c.SpecificationMode
left join pub_BaseData st on st.ctype = '资产使用状态设置' and st.code = c.FAStateCode
left join pub_BaseData va on va.ctype = '资产变动方式设置' and va.code = c.FAVariCode
left join hr_employee e on e.compid = c.compid and e.empid = c.Admin
left join pub_dept d on d.compid = c.compid and d.deptid = c.DeptCode;
