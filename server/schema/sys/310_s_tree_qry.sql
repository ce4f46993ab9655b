-- Controls of a screen's generated query panel, one row each in id order: paraID names the control
-- and the column it filters; dataType 数字/文本, ctlType 文本框/可选框/日期; defaultType
-- 无默认值/固定默认值 (items in defaultvalue, separated by ",")/初始SQL (items from itemSQL).
create table S_Tree_Qry (
  tree_id integer not null,
  id integer not null,
  paraID varchar(50),
  paraName varchar(50),
  hints varchar(100),
  dataType varchar(10),
  ctlType varchar(10),
  paraLong integer,
  defaultType varchar(20),
  defaultvalue varchar(500),
  itemSQL text,
  primary key (tree_id, id)
);
