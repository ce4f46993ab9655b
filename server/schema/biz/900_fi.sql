-- Finance master data of each company: the chart of accounts, check-item classes with their
-- items, voucher words with their account rules and standard voucher texts. Flags are '0'/'1'.

-- typeid: '1' 资产, '2' 负债, '3' 权益, '4' 成本, '5' 损益. UPID is the parent account's acid
-- (empty or null at the top); Orientation '0' 借, '1' 贷.
create table FI_AccountItems (
  compid varchar(2) not null,
  acid varchar(20) not null,
  UPID varchar(20),
  acname varchar(100),
  zjdm varchar(20),
  typeid varchar(1),
  Level integer,
  UnitID varchar(20),
  Orientation varchar(1),
  CashFlag varchar(1),
  BankFlag varchar(1),
  CashEque varchar(1),
  ForeignCheck varchar(1),
  NumberCheck varchar(1),
  InvoiceCheck varchar(1),
  HelpCheck varchar(1),
  CAGCheck varchar(1),
  cls01 varchar(50),
  cls02 varchar(50),
  cls03 varchar(50),
  cls04 varchar(50),
  cls05 varchar(50),
  cls06 varchar(50),
  cls07 varchar(50),
  cls08 varchar(50),
  cls09 varchar(50),
  cls10 varchar(50),
  cls11 varchar(50),
  cls12 varchar(50),
  cls13 varchar(50),
  cls14 varchar(50),
  cls15 varchar(50),
  cls16 varchar(50),
  cls17 varchar(50),
  cls18 varchar(50),
  cls19 varchar(50),
  cls20 varchar(50),
  Remark varchar(200),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, acid)
);

-- Check-item classes as a tree: pid is the parent class's clsID (null at the top), clsLevel the
-- depth of the class in the tree (0 at the top).
create table FI_CheckItemCls (
  compid varchar(2) not null,
  clsID varchar(20) not null,
  clsName varchar(100),
  pid varchar(20),
  clsLevel integer,
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, clsID)
);

-- The items of a class; orientation 流向 is free text.
create table FI_CheckItem (
  compid varchar(2) not null,
  clsid varchar(20) not null,
  itemid varchar(20) not null,
  itemLName varchar(100),
  itemSName varchar(50),
  orientation varchar(20),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, clsid, itemid)
);

-- Voucher words. VMode is a code of the list 凭证模式; the six rules are acid values of
-- FI_AccountItems: accounts the debit side, the credit side or the whole voucher must (Y) or
-- must not (N) contain.
create table FI_VoucherNumber (
  compid varchar(2) not null,
  VID varchar(10) not null,
  VDesc varchar(50),
  VCode varchar(10),
  VMode varchar(30),
  DebitY varchar(20),
  DebitN varchar(20),
  LenderY varchar(20),
  LenderN varchar(20),
  VoucherY varchar(20),
  VoucherN varchar(20),
  State varchar(10),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, VID)
);

-- Standard voucher texts; ctype is a code of the list 摘要类别.
create table FI_UsuallyDocket (
  compid varchar(2) not null,
  code varchar(20) not null,
  cdesc varchar(200),
  ctype varchar(30),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, code)
);

-- The list of the voucher screen. Vouchers are not entered by this program: the table only gives
-- the voucher list its columns.
create table FI_Voucher (
  compid varchar(2) not null,
  VoucherNo varchar(20) not null,
  VDate varchar(8),
  VNumber varchar(20),
  VCode varchar(10),
  BookID varchar(20),
  CashierID varchar(20),
  AuditID varchar(20),
  PostID varchar(20),
  MakerID varchar(20),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, VoucherNo)
);
