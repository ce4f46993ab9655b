-- Vehicles and equipment; cphm the plate number.
create table pub_car (
  compid varchar(2),
  carid varchar(20) not null,
  cphm varchar(20),
  updid varchar(10),
  updtime @DATETIME,
  primary key (carid)
);
