-- Job posts; gwlb is a category of the pick list 岗位分类设置, sfsy '1' when the post may be used.
create table HR_Duty (
  compid varchar(2) not null,
  gwbh varchar(20) not null,
  gwmc varchar(50),
  gwlb varchar(20),
  sfsy varchar(1),
  bzxx varchar(200),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid, gwbh)
);
