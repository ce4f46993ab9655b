-- The price list: one row a product (grade) with its list price stdprice (without pumping).
create table sd_Price (
  stgid varchar(12) not null,
  strength varchar(50),
  stdprice numeric(12,2),
  sugprice numeric(12,2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (stgid)
);

-- Prices of a product per plant and month yyyyMM: ndprice without pumping, fprice, sprice and
-- lprice with a stationary, short-boom and long-boom pump.
create table SD_PriceA (
  stgid varchar(12) not null,
  factid varchar(2) not null,
  yyyymm varchar(6) not null,
  ndprice numeric(12,2),
  fprice numeric(12,2),
  sprice numeric(12,2),
  lprice numeric(12,2),
  memo varchar(200),
  primary key (stgid, factid, yyyymm)
);

-- Surcharge items; ADDCLASS one of 泵车加价, 掺料加价, 抗渗加价, 药剂加价, 特殊材料加价, 其他加价.
create table sd_addPrice (
  ADDID varchar(12) not null,
  ADDNAME varchar(50),
  ADDMONEY numeric(12,2),
  ADDCLASS varchar(20),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (ADDID)
);

-- The monthly sales plan per salesman: planned quantity (m3) and amount.
create table SD_SalePlan (
  YYYYMM varchar(6) not null,
  EmpID varchar(20) not null,
  EmpName varchar(50),
  SaleQty numeric(12,2),
  SaleMoney numeric(14,2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (YYYYMM, EmpID)
);
