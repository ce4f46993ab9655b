-- The materials a supplier delivers, with their origin (AREA).
create table SCM_Supplyer_product (
  vendid varchar(20) not null,
  matid varchar(20) not null,
  matname varchar(100),
  matSpec varchar(100),
  AREA varchar(100),
  compid varchar(2),
  updid varchar(10),
  updtime @DATETIME,
  primary key (vendid, matid)
);

-- The raw-material master as the supplier products read it (useing '1' in use); the raw-material
-- screens keep the rest of its columns.
create table MM_Material (
  matid varchar(20) not null,
  matname varchar(100),
  matspec varchar(100),
  useing varchar(1),
  compid varchar(2),
  primary key (matid)
);
