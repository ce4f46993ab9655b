-- Weighbridges of the factories; the port settings come with the weighbridge screens.
create table MM_pond (
  FactID varchar(2) not null,
  pondname varchar(50),
  primary key (FactID)
);
