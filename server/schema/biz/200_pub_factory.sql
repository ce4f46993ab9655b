-- Factories of the group. factprop: 1 group headquarters, 2 subsidiary, any other value a branch plant.
create table pub_factory (
  compid varchar(2),
  factid varchar(2) not null,
  factname varchar(50),
  factprop integer,
  updid varchar(10),
  updtime @DATETIME,
  primary key (factid)
);
