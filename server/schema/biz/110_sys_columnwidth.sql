-- Grid columns as each user left them, per form and grid (frmname) and column caption (colname).
create table Sys_ColumnWidth (
  id @AUTOID,
  userid varchar(10) not null,
  frmname varchar(50) not null,
  colname varchar(50) not null,
  colField varchar(50),
  colDataType varchar(50),
  colWidth integer,
  visible varchar(1) default '1',
  colFooter varchar(20)
);

create unique index if not exists ix_Sys_ColumnWidth_key on Sys_ColumnWidth (userid, frmname, colname);
