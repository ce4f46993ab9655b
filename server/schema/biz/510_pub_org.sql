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

-- Departments, kept as a list and as a tree: id keys the tree's nodes, pid is the parent's id
-- (null for a top-level department); deptid is the department's code within its company.
create table pub_dept (
  id @AUTOID,
  pid integer,
  compid varchar(2) not null,
  deptid varchar(20) not null,
  name varchar(100),
  updid varchar(10),
  updtime @DATETIME,
  unique (compid, deptid)
);

-- onoff '1' while the employee is employed; the flags driver, isUser, isSaler, vfman and testMan
-- mark drivers, system operators, salesmen, repairmen and laboratory staff ('1' set). photo: JPEG.
create table hr_employee (
  compid varchar(2),
  empid varchar(20) not null,
  empname varchar(50),
  begdate @DATETIME,
  enddate @DATETIME,
  tel varchar(50),
  email varchar(100),
  sex varchar(2),
  deptid varchar(20),
  factid varchar(2),
  driver varchar(1),
  onoff varchar(1),
  isUser varchar(1),
  isSaler varchar(1),
  vfman varchar(1),
  testMan varchar(1),
  photo @BLOB,
  updid varchar(10),
  updtime @DATETIME,
  primary key (empid)
);

-- Suppliers; vendType 原料 marks raw-material suppliers, which the stores pick lists leave out.
-- useing '1' in use, isTran '1' also a haulier.
create table scm_Supplyer (
  compid varchar(2),
  vendid varchar(20) not null,
  shortname varchar(50),
  longname varchar(100),
  vendType varchar(20),
  addr varchar(200),
  director varchar(50),
  Tel varchar(50),
  BankCardID varchar(50),
  BankID varchar(100),
  useing varchar(1),
  isTran varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (vendid)
);
