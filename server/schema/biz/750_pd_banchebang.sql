-- The weighings of mixer trucks on the plant's weighbridge: gross weight when a loaded truck leaves,
-- tare weight when it comes back, with the trip (sheet and trip number) it carried.
create table Pd_BanCheBang (
  djbh varchar(20) not null,
  factid varchar(2) not null,
  ddate @DATETIME,
  gblx varchar(2),
  carid varchar(20),
  empid varchar(20),
  shipid varchar(20),
  bodyno integer,
  engName varchar(200),
  cbzzl numeric(18,2),
  jkzl numeric(18,2),
  carzzl numeric(18,2),
  dotime @DATETIME,
  carkzl numeric(18,2),
  ditime @DATETIME,
  carjzl numeric(18,2),
  tzzl numeric(18,2),
  tzhfl numeric(18,2),
  updid varchar(50),
  updtime @DATETIME,
  primary key (djbh)
);
create index if not exists ix_pd_banchebang_date on Pd_BanCheBang (ddate, factid);
create index if not exists ix_pd_banchebang_car on Pd_BanCheBang (carid, ddate);
