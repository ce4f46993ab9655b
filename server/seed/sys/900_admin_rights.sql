-- The administrator role (1) holds every right on every menu node; runs last so the nodes of
-- every wing are there. 油耗管理审核 (7151) audits the lines of existing fuel sheets and adds none.
-- A row already there stays as it is, so an upgrade keeps the rights an administrator set.
insert into SYS_RolePermissions (RoleID, treeID, fquery, fadd, fedit, fdelete, ftoexcel, fprint, faudit)
select 1, NodeID, 1, case when NodeID = 7151 then 0 else 1 end, 1, 1, 1, 1, 1 from S_Tree where 1 = 1
on conflict do nothing;
