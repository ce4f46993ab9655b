-- Menu tree. FrmName is the screen's class, MainSQL and OrderSQL its configured query and order;
-- the show/azx flags are '1' when the node is shown or allowed in that edition.
create table S_Tree (
  NodeID integer not null,
  Text varchar(100),
  ParentID integer,
  OrderID integer,
  FrmName varchar(100),
  MainSQL text,
  OrderSQL text,
  SubSysID integer,
  Visible varchar(1),
  showt varchar(1),
  shows varchar(1),
  showc varchar(1),
  azxt varchar(1),
  azxs varchar(1),
  azxc varchar(1),
  primary key (NodeID)
);

-- Values a new row of a menu node's screen starts with: field paID gets paValue read as
-- paDataType (文本, 整数, 浮点, 日期, 布尔).
create table S_Tree_frmPara (
  id @AUTOID,
  tree_id integer,
  paID varchar(50),
  paDataType varchar(10),
  paValue varchar(255)
);

create index if not exists ix_S_Tree_frmPara_tree on S_Tree_frmPara (tree_id);
