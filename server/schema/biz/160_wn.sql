-- Business alerts: categories, items with the statement whose rows are an alert's output, the
-- roles' permission to subscribe to items per factory, the assignment rows an administrator edits
-- on a workstation (ipid, its address) and the users' subscriptions. The system keeps this
-- configuration only: nothing runs an item's statement or delivers an alert. Flags are '0'/'1'.

-- lshw: serial digits '1', '2' or '3'; bhgs: a code of the list 预警关键字编号格式.
create table Wn_Yjxmlb (
  lbbm varchar(20) not null,
  lbmc varchar(100),
  gjzqz varchar(20),
  lshw varchar(1),
  bhgs varchar(30),
  bzxx varchar(200),
  updid varchar(10),
  updtime @DATETIME,
  primary key (lbbm)
);

-- sfkj: may be subscribed; sfqz: subscription forced; sfdx: may go by short message.
create table Wn_Yjxmbm (
  xmbm varchar(20) not null,
  lbbm varchar(20),
  xmmc varchar(100),
  xmyy varchar(200),
  jslj varchar(500),
  tsql text,
  KeyFieldName varchar(50),
  OrderField varchar(100),
  sfkj varchar(1),
  sfqz varchar(1),
  sfdx varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (xmbm)
);

-- chk '1': the role may subscribe to the item in the factory.
create table Wn_Yjxmqx (
  roleid varchar(10) not null,
  roleName varchar(50),
  factid varchar(2) not null,
  factname varchar(50),
  xmbm varchar(20) not null,
  xmmc varchar(100),
  xmyy varchar(200),
  lbmc varchar(100),
  chk varchar(1),
  primary key (roleid, factid, xmbm)
);

-- Channels: zmtz 桌面, yjdg 邮件, dxdg 短信.
create table Wn_Fpyjxm (
  ipid varchar(30) not null,
  userid varchar(30) not null,
  roleid varchar(10),
  roleName varchar(50),
  empid varchar(30) not null,
  username varchar(50),
  factid varchar(2) not null,
  factname varchar(50),
  lbmc varchar(100),
  xmbm varchar(20) not null,
  xmmc varchar(100),
  xmyy varchar(200),
  zmtz varchar(1),
  yjdg varchar(1),
  dxdg varchar(1),
  primary key (ipid, userid, empid, factid, xmbm)
);

create table Wn_Yhydxm (
  userid varchar(30) not null,
  factid varchar(2) not null,
  factname varchar(50),
  lbmc varchar(100),
  xmbm varchar(20) not null,
  xmmc varchar(100),
  xmyy varchar(200),
  zmtz varchar(1),
  yjdg varchar(1),
  dxdg varchar(1),
  primary key (userid, factid, xmbm)
);
