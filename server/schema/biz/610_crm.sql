-- Customers and their monthly account lines, prospects, contact persons with their relatives,
-- and the salesmen's visits. Dates are eight-digit YYYYMMDD text.

-- custType 施工方/开发商/业主; crlevel 优良/一般/异常/拒绝往来; useing '1' in use. cust33 is the
-- receivable amount, kept for the receivables side.
create table crm_customer (
  custid varchar(12) not null,
  longname varchar(100),
  shortname varchar(20),
  custType varchar(10),
  empid varchar(20),
  tel varchar(50),
  fax varchar(50),
  addr varchar(200),
  contack varchar(50),
  cmotel varchar(50),
  crlevel varchar(20),
  useing varchar(1),
  factid varchar(2),
  cust33 numeric(18,2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (custid)
);

-- Sales and collections of a customer per month (yyyyMM), written by the receivables side.
create table crm_CustomerA (
  custid varchar(12) not null,
  yyyymm varchar(6) not null,
  SaleQty numeric(18,2),
  SaleAmt numeric(18,2),
  InvAmt numeric(18,2),
  recamt numeric(18,2),
  leftamt numeric(18,2),
  compid varchar(2),
  primary key (custid, yyyymm)
);

-- crlevel is a code of the code list 信用等级设置.
create table CRM_PreCust (
  custid varchar(12) not null,
  longname varchar(100),
  shortname varchar(20),
  custType varchar(10),
  empid varchar(20),
  crlevel varchar(20),
  tel varchar(50),
  fax varchar(50),
  addr varchar(200),
  contack varchar(50),
  cmotel varchar(50),
  useing varchar(1),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (custid)
);

-- The contact's number is CtNo and the hobby column likes: "ctid" is a system column and LIKE a
-- reserved word on PostgreSQL.
create table CRM_Contact (
  CtNo varchar(12) not null,
  name varchar(50),
  sex varchar(2),
  birthday varchar(8),
  CardNO varchar(20),
  folk varchar(20),
  homeold varchar(100),
  School varchar(100),
  Politics varchar(10),
  belief varchar(20),
  marriage varchar(2),
  phone varchar(50),
  tel varchar(50),
  fax varchar(50),
  QQ varchar(20),
  msn varchar(100),
  EMAIL varchar(100),
  zipcode varchar(10),
  addr varchar(200),
  CustID varchar(12),
  CustName varchar(100),
  duty varchar(50),
  likes varchar(200),
  special varchar(200),
  health varchar(100),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (CtNo)
);

create table CRM_ContactA (
  id @AUTOID,
  CtNo varchar(12) not null,
  Relation varchar(20),
  Name varchar(50),
  Sex varchar(2),
  Birthday varchar(8),
  Phone varchar(50),
  School varchar(100),
  CareerType varchar(50),
  duty varchar(50),
  likes varchar(200),
  special varchar(200),
  marriage varchar(2),
  health varchar(100)
);

create index if not exists ix_CRM_ContactA_CtNo on CRM_ContactA (CtNo);

-- visType 收款客户/待签客户; custid a customer or a prospect; ordid an optional contract of it.
-- AccMonth 1个月 .. 6个月, 6个月以上.
create table CRM_VisitList (
  idno integer not null,
  factid varchar(2),
  empid varchar(20),
  ddate varchar(8),
  visType varchar(10),
  VisMan varchar(50),
  TelNo varchar(50),
  visTime varchar(20),
  cmpName varchar(100),
  custid varchar(12),
  ordid varchar(12),
  engName varchar(100),
  AccAmt numeric(18,2),
  AccMonth varchar(10),
  visRem text,
  thjz text,
  remark text,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (idno)
);

create index if not exists ix_CRM_VisitList_ddate on CRM_VisitList (ddate);
