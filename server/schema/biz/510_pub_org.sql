-- Units of measure, departments, employees, vehicles and suppliers of the companies, as the
-- shared lookups and pick lists read them.
create table pub_unit (
  compid varchar(2) not null,
  unitid varchar(10) not null,
  uname varchar(50),
  remark varchar(200),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, unitid)
);

create table pub_dept (
  compid varchar(2) not null,
  deptid varchar(20) not null,
  name varchar(100),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, deptid)
);

-- onoff '1' while the employee is employed.
create table hr_employee (
  compid varchar(2),
  empid varchar(20) not null,
  empname varchar(50),
  deptid varchar(20),
  onoff varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (empid)
);

-- Vehicles and equipment; cphm the plate number.
create table pub_car (
  compid varchar(2),
  carid varchar(20) not null,
  cphm varchar(20),
  updid varchar(10),
  updtime @DATETIME,
  primary key (carid)
);

-- Suppliers; vendType 原料 marks raw-material suppliers, which the stores pick lists leave out.
create table scm_Supplyer (
  compid varchar(2),
  vendid varchar(20) not null,
  shortname varchar(50),
  longname varchar(100),
  vendType varchar(20),
  updid varchar(10),
  updtime @DATETIME,
  primary key (vendid)
);
