-- Issue and return records of the asset cards: optType 发放 (issue) or 收回 (return), the new
-- keeper and place; the card's LeadFlag, Admin and Flocation follow the latest record.
create table Am_Dispatcher (
  IDNO @AUTOID,
  compid varchar(2) not null,
  FaCode varchar(20) not null,
  optType varchar(10),
  ddate @DATETIME,
  NewOwner varchar(20),
  NewLocation varchar(100),
  Dis_Resason varchar(200),
  Remark varchar(200),
  updid varchar(10),
  updtime @DATETIME
);

-- Transfers of assets between plants, departments, keepers and places, audited (shjg '1'). The
-- lines keep the card's values before and after; ChangeOwner '1' when the owning plant changes too.
create table Am_TransferZd (
  djbh varchar(30) not null,
  ddate @DATETIME,
  zzrq @DATETIME,
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  bzxx varchar(200),
  primary key (djbh)
);

create table Am_TransferMx (
  id @AUTOID,
  djbh varchar(30) not null,
  FaCode varchar(20),
  FactIDOld varchar(2),
  FactIDNew varchar(2),
  DeptIDOld varchar(20),
  DeptIDNew varchar(20),
  OwnerOld varchar(20),
  OwnerNew varchar(20),
  LocationOld varchar(100),
  LocationNew varchar(100),
  ChangeOwner varchar(1) default '0',
  remark varchar(200)
);

-- Stock-takes of a plant's assets: the lines, one per card, are written by PAm_ChackDetail; the
-- user marks a missing card 盘亏, which a loss reduction names by the stock-take's number.
create table Am_CheckZd (
  djbh varchar(30) not null,
  pdrq @DATETIME,
  zzrq @DATETIME,
  factid varchar(2),
  pdry varchar(20),
  jdry varchar(20),
  pdfs varchar(20),
  isList varchar(1) default '0',
  isListOnly varchar(1) default '0',
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  shry varchar(10),
  shrq @DATETIME,
  shjg varchar(1),
  primary key (djbh)
);

create table Am_CheckMx (
  id @AUTOID,
  djbh varchar(30) not null,
  FaCode varchar(20),
  FOwner varchar(2),
  FUser varchar(2),
  DeptID varchar(20),
  Admin varchar(20),
  state varchar(10),
  remark varchar(200)
);
