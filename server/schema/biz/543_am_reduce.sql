-- Disposals of asset cards, one row per disposed card: OptType 其他减少, 盘亏 (naming the
-- stock-take DJBH), 报废 or 出售. While the row exists the card is disposed (DeleteFlag '1').
create table Am_Reduce (
  id @AUTOID,
  compid varchar(2) not null,
  FaCode varchar(20) not null,
  ddate @DATETIME,
  OptType varchar(10),
  CLMoney double precision,
  CLMan varchar(20),
  SHMan varchar(20),
  Reason varchar(200),
  DJBH varchar(30),
  updid varchar(10),
  updtime @DATETIME
);
