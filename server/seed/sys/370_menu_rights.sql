-- Menu, users, roles and rights on the system database; pick lists and audit workflows on the
-- business database; the backup window.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (1200, '系统维护', 1000, 40, '', '', '', 1, '1', '1', '1', '1', '1', '1', '1'),
  (1201, '菜单管理', 1200, 1, 'TfrmSysMenu', 'select * from S_Tree', 'order by ParentID, OrderID, NodeID', 1, '1', '1', '1', '1', '1', '1', '1'),
  (1202, '用户管理', 1200, 2, 'TfrmSysUser', 'select * from SYS_users', 'order by userid', 1, '1', '1', '1', '1', '1', '1', '1'),
  (1203, '角色权限管理', 1200, 3, 'TfrmRolePermissions', 'select * from SYS_Roles', 'order by RoleID', 1, '1', '1', '1', '1', '1', '1', '1'),
  (1204, '用户菜单设置', 1200, 4, 'TfrmSysUserMenu', '', '', 1, '1', '1', '1', '1', '1', '1', '1'),
  (1205, '系统下拉列表设置', 1200, 5, 'TfrmSysDownList', 'select * from pub_GenQueryData', 'order by djlx', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1206, '审核流程设置', 1200, 6, 'TfrmPubAuditSet', 'select * from SYS_WorkFlowSetup', 'order by FlowtypeNO', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1207, '数据库备份与恢复', 1200, 7, 'TfrmDBbackUp', '', '', 1, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
