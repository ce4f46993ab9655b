-- Outside repair orders (设备外修): a repair order passed on to an outside repairer, with the
-- request's fields copied in; jaf '0' while open. Their labour-cost and parts lines.
create table Vf_SbwwZd (
  wxdh varchar(20) not null,
  wxrq @DATETIME,
  wcrq @DATETIME,
  bxjzrq @DATETIME,
  cxcs varchar(30),
  bxgs varchar(30),
  wxlx varchar(10),
  wxsm varchar(200),
  ygje numeric(18,2),
  sjje numeric(18,2),
  dzje numeric(18,2),
  jaf varchar(1),
  bxdh varchar(20),
  bxrq @DATETIME,
  factid varchar(2),
  sbbm varchar(20),
  sjgh varchar(10),
  sblx varchar(10),
  gzss numeric(18,2),
  ssfl numeric(18,2),
  xslc numeric(18,2),
  qxsm varchar(200),
  jxsm varchar(200),
  wxzg varchar(10),
  jjcd varchar(10),
  dqzt varchar(10),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (wxdh)
);

create table Vf_SbwwGsMx (
  wxdh varchar(20) not null,
  itemid integer not null,
  wxxm varchar(20),
  bzgs numeric(18,2),
  wxgs numeric(18,2),
  wxrs integer,
  wxfy numeric(18,2),
  ysry varchar(10),
  bzxx varchar(200),
  primary key (wxdh, itemid)
);

create table Vf_SbwwYlMx (
  wxdh varchar(20) not null,
  itemid integer not null,
  matid varchar(30),
  matname varchar(100),
  matspc varchar(100),
  wxxm varchar(20),
  sysl numeric(18,4),
  unitid varchar(10),
  matfy numeric(18,2),
  bxrq @DATETIME,
  ysry varchar(10),
  bzxx varchar(200),
  primary key (wxdh, itemid)
);
