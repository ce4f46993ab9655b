-- Users of the system. Password holds an Argon2id hash; a row still holding a typed password
-- is rewritten as a hash at its next login.
create table SYS_users (
  userid varchar(10) not null,
  Username varchar(50),
  deptid varchar(20),
  roleid varchar(10),
  Password varchar(128),
  primary key (userid)
);
