-- Two working roles beside the administrator: the storekeeper with every right on the stores
-- branch and the dispatcher with every right on the dispatch branch; every other node is listed
-- without rights, as 生成权限列表 would list it. Their users are demo employees; torva-db init
-- gives users without a password the administrator's password.
insert into SYS_Roles (RoleID, Description) values
  (2, '仓管员'),
  (3, '调度员')
on conflict do nothing;

insert into SYS_RolePermissions (RoleID, treeID, PID, treeCaption, fquery, fadd, fedit, fdelete, ftoexcel, fprint, faudit)
select 2, NodeID, ParentID, Text, g, g, g, g, g, g, g
from (select NodeID, ParentID, Text, case when NodeID between 6000 and 6999 then 1 else 0 end as g from S_Tree) t
where 1 = 1
on conflict do nothing;

insert into SYS_RolePermissions (RoleID, treeID, PID, treeCaption, fquery, fadd, fedit, fdelete, ftoexcel, fprint, faudit)
select 3, NodeID, ParentID, Text, g, g, g, g, g, g, g
from (select NodeID, ParentID, Text, case when NodeID between 3000 and 3999 then 1 else 0 end as g from S_Tree) t
where 1 = 1
on conflict do nothing;

insert into SYS_users (userid, Username, deptid, roleid, ID, Sex, Phone, Email) values
  ('E002', '韩梅', '01', '2', 2, '女', '13900000032', ''),
  ('D001', '王建国', '05', '3', 3, '男', '13900000001', '')
on conflict do nothing;
