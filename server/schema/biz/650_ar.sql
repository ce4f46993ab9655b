-- The receivables: receipts (AR_Rec, lines AR_RecA), invoices and invoice requests (AR_Inv), the
-- opening receivable of a contract (sd_ordAmt) and the fields of the payment write-off screens
-- (AR_ORech). BillDate is the document's date-time; yyyymm a six-digit period text. isaudit '1'
-- once audited (AuditBill), Auditdate then. recType 现金 cash or 票据 bill.
create table AR_Rec (
  BillNO varchar(20) not null,
  BillDate @DATETIME,
  UserID varchar(10),
  isaudit varchar(1),
  AuditID varchar(10),
  Auditdate @DATETIME,
  Custid varchar(12),
  custName varchar(100),
  OrdID varchar(12),
  engName varchar(100),
  RecMoney numeric(18,2),
  empid varchar(20),
  recType varchar(10),
  Memo varchar(200),
  Billtype varchar(20),
  compid varchar(2),
  factid varchar(2),
  primary key (BillNO)
);

create index if not exists ix_ar_rec_cust on AR_Rec (Custid);

create table AR_RecA (
  BillNO varchar(20) not null,
  SerNO integer not null,
  Recdate @DATETIME,
  EmpID varchar(20),
  RecType varchar(10),
  RecMoney numeric(18,2),
  RecStatus varchar(10),
  memo varchar(200),
  primary key (BillNO, SerNO)
);

-- InvNO/InvMoney the goods invoice, ShipInvNO/ShipInvMoney the transport invoice; an invoice
-- request (BillType 业务发票申请) counts in the figures once its numbers are filled.
create table AR_Inv (
  BillNO varchar(20) not null,
  BillDate @DATETIME,
  UserID varchar(10),
  isaudit varchar(1),
  AuditID varchar(10),
  Auditdate @DATETIME,
  Custid varchar(12),
  custName varchar(100),
  OrdID varchar(12),
  engName varchar(100),
  InvNO varchar(30),
  InvMoney numeric(18,2),
  ShipInvNO varchar(30),
  ShipInvMoney numeric(18,2),
  yyyymm varchar(6),
  EmpID varchar(20),
  Memo varchar(200),
  BillType varchar(20),
  compid varchar(2),
  factid varchar(2),
  primary key (BillNO)
);

create index if not exists ix_ar_inv_cust on AR_Inv (Custid);
create index if not exists ix_ar_inv_ord on AR_Inv (OrdID, yyyymm);

-- One opening row a contract: the receivable saleamt and the received recamt of month yyyymm;
-- leftamt = saleamt - recamt, kept by AR_OrdInit2Cust.
create table sd_ordAmt (
  ordid varchar(12) not null,
  yyyymm varchar(6) not null,
  custid varchar(12),
  custName varchar(100),
  engName varchar(100),
  saleQty numeric(18,2),
  saleamt numeric(18,2),
  recamt numeric(18,2),
  leftamt numeric(18,2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (ordid)
);

create table AR_ORech (
  orechid varchar(20) not null,
  ddate varchar(8),
  custid varchar(12),
  ddate1 varchar(8),
  ddate2 varchar(8),
  other2 varchar(12),
  empid varchar(20),
  orech11 numeric(18,2),
  orech12 numeric(18,2),
  orech14 numeric(18,2),
  orech15 numeric(18,2),
  orech16 numeric(18,2),
  orech17 numeric(18,2),
  orech23 numeric(18,2),
  orecchk varchar(1),
  txchk varchar(1),
  memo varchar(200),
  compid varchar(2),
  factid varchar(2),
  primary key (orechid)
);
