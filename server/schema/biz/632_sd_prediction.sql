-- Prospective contracts (cases): the columns of a contract header with the same meanings, the
-- case number at most 20 characters; EvFlag '0' not submitted, '1' submitted, '2' accepted,
-- evTime the number of submissions, crDefault licences complete as the list shows it.
create table Sd_Order_Prediction (
  ordid varchar(20) not null,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  Custid varchar(12),
  custName varchar(100),
  EngName varchar(100),
  ordfactid varchar(2),
  ordtype varchar(2),
  SendAddr varchar(200),
  LinkMan varchar(50),
  LinkTel varchar(50),
  ordh42 varchar(50),
  workpart varchar(200),
  empid varchar(20),
  orddate varchar(8),
  ordtxdate varchar(8),
  ordh38 varchar(8),
  relastdate varchar(8),
  reFlag varchar(1),
  crDefault varchar(1),
  ourordid varchar(12),
  maxqty numeric(18,2),
  ordqty numeric(18,2),
  ordamt numeric(18,2),
  Introducer varchar(50),
  IntroFee numeric(12,2),
  ordh45 numeric(8,2),
  placetype varchar(2),
  ordh39 varchar(10),
  paydate varchar(8),
  payment varchar(200),
  payType varchar(20),
  payPercent numeric(8,2),
  status varchar(2),
  taxtype varchar(2),
  taxratio numeric(8,2),
  sured varchar(1),
  ordchk varchar(1),
  closed varchar(1),
  EvFlag varchar(1),
  evTime integer,
  primary key (ordid)
);

create index if not exists ix_sd_order_prediction_comp on Sd_Order_Prediction (compid, orddate);

-- Expected deliveries of a case per sales month yymm (yyyyMM) and grade tqd; amt = qty * price.
create table Sd_Order_GoodsMx (
  id @AUTOID,
  OrderID varchar(20) not null,
  yymm varchar(6),
  tqd varchar(20),
  qty numeric(18,2),
  price numeric(12,2),
  amt numeric(18,2),
  updid varchar(10),
  updtime @DATETIME
);

create index if not exists ix_sd_order_goodsmx on Sd_Order_GoodsMx (OrderID, yymm);

-- Expected payments of a case: pRate % of the deliveries of sales month yymm, paid on day pDate
-- of pay month pyymm; pamt the amount.
create table Sd_Order_PayMx (
  id @AUTOID,
  OrderID varchar(20) not null,
  yymm varchar(6),
  pyymm varchar(6),
  pDate integer,
  pRate numeric(8,2),
  pamt numeric(18,2),
  updid varchar(10),
  updtime @DATETIME
);

create index if not exists ix_sd_order_paymx on Sd_Order_PayMx (OrderID, yymm);
