-- Pictures of the asset cards, one per card (company and asset number); mPhoto holds a JPEG.
create table Am_FaPhoto (
  compid varchar(2) not null,
  facode varchar(30) not null,
  mPhoto @BLOB,
  primary key (compid, facode)
);
