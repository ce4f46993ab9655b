-- The fleet's repair items and categories, maintenance groups, and the repair request and repair
-- order rows the repair pick lists read.
create table vf_wxxm (
  compid varchar(2) not null,
  wxxm varchar(20) not null,
  xmmc varchar(100),
  xmjb varchar(1),
  bzgs numeric(18,2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, wxxm)
);

create table vf_wxlb (
  compid varchar(2) not null,
  lbdm varchar(20) not null,
  lbmc varchar(50),
  pid varchar(20),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, lbdm)
);

create table Vf_FixGroupZd (
  code varchar(20) not null,
  cdesc varchar(100),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (code)
);

-- Repair requests. zdlx and djbh name the repair order a request was turned into; a request
-- with djbh filled is no longer edited.
create table Vf_SbbxZd (
  bxdh varchar(20) not null,
  bxrq @DATETIME,
  factid varchar(2),
  sbbm varchar(20),
  zdlx varchar(10),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  sscb varchar(2),
  sblx varchar(10),
  sjgh varchar(10),
  xslc numeric(18,2),
  ssfl numeric(18,2),
  gzss numeric(18,2),
  jcrq @DATETIME,
  wcrq @DATETIME,
  ygts integer,
  ygss integer,
  wxdl varchar(20),
  wxzl varchar(20),
  wxxl varchar(20),
  qxsm varchar(200),
  jxsm varchar(200),
  wxzg varchar(10),
  dqzt varchar(10),
  jjcd varchar(10),
  djbh varchar(20),
  primary key (bxdh)
);

-- Inspection lines of a request; gskh is the work card made from the line.
create table Vf_SbbxMx (
  bxdh varchar(20) not null,
  itemid integer not null,
  wxxm varchar(20),
  jxry varchar(10),
  bzgs numeric(18,2),
  jcgs numeric(18,2),
  jcnr varchar(200),
  gskh varchar(20),
  primary key (bxdh, itemid)
);

-- Repair orders: djlx '1' in-house (厂务), otherwise works department (工务); jaf '0' while open.
-- The request's fields are copied in; cwzdlx, cwzdbh and zdsj name the order it was passed on to.
create table Vf_SbwxZd (
  wxdh varchar(20) not null,
  djlx varchar(1),
  bxrq @DATETIME,
  factid varchar(2),
  sbbm varchar(20),
  jaf varchar(1),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  bxdh varchar(20),
  sscb varchar(2),
  sjgh varchar(10),
  sblx varchar(10),
  gzss numeric(18,2),
  ssfl numeric(18,2),
  xslc numeric(18,2),
  qxsm varchar(200),
  wxdl varchar(20),
  wxzl varchar(20),
  wxxl varchar(20),
  jcrq @DATETIME,
  wcrq @DATETIME,
  ygts integer,
  ygss integer,
  wxzg varchar(10),
  dqzt varchar(10),
  jjcd varchar(10),
  zdlx varchar(10),
  djbh varchar(20),
  jxsm varchar(200),
  wxkssj @DATETIME,
  wxjssj @DATETIME,
  cwwxts integer,
  cwwxss integer,
  dlkssj @DATETIME,
  dljssj @DATETIME,
  dlts integer,
  dlss integer,
  cwwxzg varchar(10),
  cwwxjd varchar(10),
  cwwxsm varchar(200),
  cwzdlx varchar(10),
  cwzdbh varchar(20),
  zdsj @DATETIME,
  primary key (wxdh)
);

-- Labour lines of a repair order; gskbh is the work card made from the line.
create table Vf_SbwxGsMx (
  wxdh varchar(20) not null,
  itemid integer not null,
  wxxm varchar(20),
  wxry varchar(10),
  bzgs numeric(18,2),
  sjgs numeric(18,2),
  wxnr varchar(200),
  gskbh varchar(20),
  ysry varchar(10),
  updid varchar(10),
  updtime @DATETIME,
  primary key (wxdh, itemid)
);

-- Material lines of a repair order; lldh is the stores issue that took the material out.
create table Vf_SbwxYlMx (
  wxdh varchar(20) not null,
  itemid integer not null,
  matid varchar(20),
  wxxm varchar(20),
  qty numeric(18,4),
  unitid varchar(10),
  lldh varchar(20),
  llry varchar(10),
  updid varchar(10),
  updtime @DATETIME,
  primary key (wxdh, itemid)
);

-- Work cards: one mechanic's repair work of a day, with its lines per repair document and item.
create table Vf_WorkCardZd (
  gkbh varchar(20) not null,
  ygbh varchar(10),
  pgrq @DATETIME,
  gzrq @DATETIME,
  pzry varchar(10),
  spry varchar(10),
  bzxx varchar(200),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (gkbh)
);

create table Vf_WorkCardMx (
  gkbh varchar(20) not null,
  itemid integer not null,
  wxdh varchar(20),
  sbbm varchar(20),
  wxxm varchar(20),
  bzgs numeric(18,2),
  gzzy varchar(200),
  zcdg numeric(18,2),
  dlsj numeric(18,2),
  zczt numeric(18,2),
  zcgz numeric(18,2),
  jbzt numeric(18,2),
  jbgz numeric(18,2),
  tjzt numeric(18,2),
  tjgz numeric(18,2),
  pgry varchar(10),
  pgjg varchar(1),
  pgnr varchar(200),
  primary key (gkbh, itemid)
);
