-- Photos of the stores materials, one per material and company; mPhoto holds a JPEG.
create table Dm_Mat_Photo (
  matid varchar(30) not null,
  compid varchar(2) not null,
  mPhoto @BLOB,
  primary key (matid, compid)
);
