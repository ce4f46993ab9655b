-- Concrete strength grades (C15, C20, ...), shared by every company.
create table pub_strength (
  strength varchar(20) not null,
  memo varchar(200),
  updid varchar(10),
  updtime @DATETIME,
  primary key (strength)
);
