-- Asset classes, a tree: clsLevel '0' big, '1' middle, '2' small; pid the parent's idno.
create table Am_FaClass (
  idno varchar(20) not null,
  pid varchar(20),
  clsNO varchar(20),
  clsName varchar(50),
  clsLevel varchar(1),
  enable varchar(1),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (idno)
);
