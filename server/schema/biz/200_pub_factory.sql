-- Factories of the group. factprop: 1 group headquarters, 2 subsidiary, 3 branch plant (any other
-- value counts as a branch plant at login). serverip/dbname name the plant's own server and
-- database, dsn/servername the parent's, for the direct transfer between plants.
create table pub_factory (
  compid varchar(2),
  factid varchar(2) not null,
  factname varchar(50),
  factlongname varchar(100),
  director varchar(50),
  addr varchar(200),
  tel varchar(50),
  serverip varchar(100),
  dsn varchar(100),
  dbname varchar(100),
  servername varchar(100),
  factprop integer,
  updid varchar(10),
  updtime @DATETIME,
  primary key (factid)
);
