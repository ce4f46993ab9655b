-- The administrator role; the rights rows take their node's parent and text where they lack them
-- (rows made before those columns existed); users without a number are numbered after the highest, in
-- the order of their user numbers (first marked by their rank among all users, which no update
-- of this script changes).
insert into SYS_Roles (RoleID, Description) values (1, '系统管理员') on conflict do nothing;

update SYS_RolePermissions set
  PID = (select t.ParentID from S_Tree t where t.NodeID = SYS_RolePermissions.treeID),
  treeCaption = (select t.Text from S_Tree t where t.NodeID = SYS_RolePermissions.treeID)
where PID is null or treeCaption is null;

update SYS_users set ID = -(select count(*) from SYS_users u where u.userid <= SYS_users.userid)
where ID is null;
update SYS_users set ID = (select coalesce(max(u.ID), 0) from SYS_users u where u.ID > 0) - ID
where ID < 0;
