-- Areas as a tree: ID keys the node, PID is the parent's ID (null at the top).
create table pub_area (
  ID @AUTOID,
  PID integer,
  compid varchar(2),
  areaid varchar(20),
  areaname varchar(100),
  updid varchar(10),
  updtime @DATETIME
);
