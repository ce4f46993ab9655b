-- Pump types of the pump confirmation: PondCode the code shown and kept, PondName its name.
create table pub_PondType (
  ID integer not null,
  PondCode varchar(10),
  PondName varchar(50),
  primary key (ID)
);
