-- Rights of a role on a menu node (1 granted).
create table SYS_RolePermissions (
  RoleID integer not null,
  treeID integer not null,
  fquery integer,
  fadd integer,
  fedit integer,
  fdelete integer,
  ftoexcel integer,
  fprint integer,
  faudit integer,
  primary key (RoleID, treeID)
);

-- Subsystem tiles of the grid menu, each with its stored flow chart.
create table SYS_Class (
  ClassID integer not null,
  Text varchar(100),
  img @BLOB,
  Chart @BLOB,
  BkColor integer,
  visible integer,
  primary key (ClassID)
);

-- The flow chart of a menu branch.
create table S_Tree_Flow (
  tree_id integer not null,
  Chart @BLOB,
  BkColor integer,
  primary key (tree_id)
);
