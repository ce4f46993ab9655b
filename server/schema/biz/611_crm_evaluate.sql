-- Customer evaluation: the scoring items of the questionnaire with their answer options, and the
-- evaluations of customers (cType '1' initial, '2' final, tied to a contract) with one line per
-- item. Sign-off flows with their steps and the persons notified at each step; customer
-- complaints with their sign-off lines and Word attachments. Dates are eight-digit YYYYMMDD text.

-- IdClass 初评 or 结评; IDType a code of the code list 客户评分类别设置; IDMark the full marks.
create table CRM_EvaluateZd (
  IDNO integer not null,
  IdClass varchar(10),
  IDDesc varchar(200),
  IDType varchar(30),
  IDMark numeric(18,2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (IDNO)
);

-- The answer options of an item; sidno is unique over all options.
create table CRM_EvaluateMx (
  sidno integer not null,
  IDNO integer not null,
  SIDDesc varchar(200),
  SMark numeric(18,2),
  primary key (sidno)
);

create index if not exists ix_CRM_EvaluateMx_IDNO on CRM_EvaluateMx (IDNO);

-- djbh comes first: the generic audit takes a document's number from the list's first column.
-- Credit a code of the code list 信用等级设置; shjg '1' audited.
create table CRM_CustEvaluateZd (
  djbh varchar(30) not null,
  ddate varchar(8),
  custID varchar(12),
  cType varchar(1),
  Credit varchar(30),
  Remark text,
  OrderID varchar(12),
  EngName varchar(100),
  shjg varchar(1),
  compid varchar(2),
  updID varchar(10),
  updTime @DATETIME,
  primary key (djbh)
);

-- idresult the sidno of the option chosen, IdScore its marks.
create table CRM_CustEvaluateMx (
  djbh varchar(30) not null,
  IDNO integer not null,
  IDType varchar(30),
  IDDesc varchar(200),
  idmark numeric(18,2),
  idresult integer,
  IdScore numeric(18,2),
  primary key (djbh, IDNO)
);

-- The customer panel of the evaluations: the contact person as director, its mobile as dmotel.
create view VCrm_Customer as
select custid, longname, shortname, custType, addr, tel, fax, empid, contack as director,
  cmotel as dmotel, crlevel, useing, factid, compid
from crm_customer;

create table CRM_SignFlow (
  FlowID varchar(30) not null,
  FlowName varchar(100),
  bdate varchar(8),
  edate varchar(8),
  Remark text,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (FlowID)
);

-- Steps numbered 1, 2, 3 ... within a flow; EmpID signs, EmpID2 deputises.
create table CRM_SignFlowMx (
  FlowID varchar(30) not null,
  itemid integer not null,
  EmpID varchar(20),
  EmpID2 varchar(20),
  primary key (FlowID, itemid)
);

-- Persons notified at a step, numbered 1, 2, 3 ... within the step.
create table CRM_SignFlowMxA (
  FlowID varchar(30) not null,
  itemid integer not null,
  ItemIDA integer not null,
  EmpID varchar(20),
  primary key (FlowID, itemid, ItemIDA)
);

-- recType a code of 客诉类别设置, PayType of 赔付类别设置; mainUnit a department; Closed '1' closed.
create table Crm_CustComplainZd (
  djbh varchar(30) not null,
  recDate varchar(8),
  factid varchar(2),
  custid varchar(12),
  ordid varchar(12),
  SalesMan varchar(20),
  mainUnit varchar(20),
  shipdate varchar(8),
  linkman varchar(50),
  linkTel varchar(50),
  recType varchar(30),
  recMoney numeric(18,2),
  PayType varchar(30),
  PayMoney numeric(18,2),
  CloseDate varchar(8),
  CloseMan varchar(20),
  Closed varchar(1),
  DelayDays integer,
  ComplainDesc text,
  compid varchar(2),
  updID varchar(10),
  updTime @DATETIME,
  primary key (djbh)
);

create index if not exists ix_Crm_CustComplainZd_recDate on Crm_CustComplainZd (recDate);

-- SignMan the user number of whoever signed.
create table CRM_CustCompSign (
  djbh varchar(30) not null,
  itemid integer not null,
  SignMan varchar(10),
  sTime @DATETIME,
  sRemark text,
  primary key (djbh, itemid)
);

-- fja the attached Word file.
create table CRM_CustComplainMx (
  djbh varchar(30) not null,
  itemid integer not null,
  fjName varchar(100),
  fjDesc varchar(200),
  fja @BLOB,
  primary key (djbh, itemid)
);
