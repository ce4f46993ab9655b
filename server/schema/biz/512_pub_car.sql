-- Vehicles and equipment. cartype: 1 自车, 2 外借车, 3 自备车, 4 运料车, 5 运料船; carlist the
-- equipment class (code list 设备类别, 2 pump trucks); vendid the model (code list 设备型号设置);
-- zccb and sycb the registering and the using factory; empid the main driver; useing '1' in use.
create table pub_car (
  compid varchar(2),
  carid varchar(20) not null,
  cartype varchar(1),
  carlist varchar(20),
  zccb varchar(2),
  sycb varchar(2),
  empid varchar(20),
  vendid varchar(30),
  cphm varchar(20),
  csys varchar(20),
  cjhm varchar(50),
  zchm varchar(30),
  fdjh varchar(50),
  dphm varchar(50),
  VINm varchar(50),
  zzcs varchar(100),
  rlzl varchar(20),
  ltgg varchar(50),
  ltsl integer,
  ltjl numeric(18,2),
  czjl numeric(18,2),
  czsl integer,
  thps integer,
  clgl varchar(30),
  zdyl numeric(18,2),
  zdlc numeric(18,2),
  eblc numeric(18,2),
  sblc numeric(18,2),
  gcjk varchar(10),
  carw numeric(18,2),
  carv numeric(18,2),
  tonnage numeric(18,2),
  mbfl numeric(18,2),
  useing varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (carid)
);

-- Driver cards: the card cardid of driver empid, who drives vehicle carid. A driver holds one card.
create table pub_card (
  compid varchar(2),
  empid varchar(20) not null,
  cardid varchar(30),
  carid varchar(20),
  updid varchar(10),
  updtime @DATETIME,
  primary key (empid)
);

-- Configuration history of a vehicle: from bdate on it served factory factid; one row a day.
create table Vf_CarPeiZhi (
  id @AUTOID,
  carid varchar(20) not null,
  bdate @DATETIME,
  factid varchar(2),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME
);

create unique index if not exists ux_Vf_CarPeiZhi_day on Vf_CarPeiZhi (carid, bdate);
