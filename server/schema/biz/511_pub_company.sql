-- Companies of the group. pwd holds an Argon2id hash of the company password (nothing reads it
-- back); taxrad the tax rate; useing '1' in use.
create table pub_company (
  compid varchar(2) not null,
  shortname varchar(50),
  longname varchar(100),
  addr varchar(200),
  invaddr varchar(200),
  tel varchar(50),
  fax varchar(50),
  contack varchar(50),
  cmotel varchar(50),
  cbbcall varchar(50),
  director varchar(50),
  dmotel varchar(50),
  dbbcall varchar(50),
  uninum varchar(50),
  gcustid varchar(20),
  pwd varchar(128),
  taxrad numeric(8,4),
  useing varchar(1),
  updid varchar(10),
  updtime @DATETIME,
  primary key (compid)
);
