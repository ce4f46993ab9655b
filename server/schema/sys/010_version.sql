-- Version record of each program; the main program compares its own version with it.
create table SYS_Version (
  exename varchar(100) not null,
  fileversion varchar(50),
  UpUrl varchar(255),
  primary key (exename)
);
