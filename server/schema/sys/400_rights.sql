-- The administration screens' columns of the menu, user and rights tables, and the roles.
-- A declaration of an existing table adds only the columns it lacks.
-- rptDesc: free description of what the node's screen does.
create table S_Tree (
  NodeID integer not null,
  rptDesc text
);

-- paName and paMemo: the default's name and a remark, shown in the menu editor.
create table S_Tree_frmPara (
  id @AUTOID,
  paName varchar(50),
  paMemo varchar(255)
);

-- ID numbers the users; PID is the parent in the user tree (unused, kept empty).
create table SYS_users (
  userid varchar(10) not null,
  ID integer,
  Sex varchar(2),
  Phone varchar(50),
  Email varchar(100),
  PID integer
);

-- PID and treeCaption copy the node's ParentID and Text, so the rights show as the menu's tree.
create table SYS_RolePermissions (
  RoleID integer not null,
  PID integer,
  treeCaption varchar(100)
);

-- Roles; SYS_users.roleid holds RoleID as text.
create table SYS_Roles (
  RoleID integer not null,
  Description varchar(50),
  primary key (RoleID)
);
