-- The administrator role (1) holds every right on every menu node; runs last so the nodes of
-- every wing are there.
insert into SYS_RolePermissions (RoleID, treeID, fquery, fadd, fedit, fdelete, ftoexcel, fprint, faudit)
select 1, NodeID, 1, 1, 1, 1, 1, 1, 1 from S_Tree where 1 = 1
on conflict do nothing;
