-- The alert permissions of the roles and the assignment of alert items to users, in the branch
-- 预警设置 on the business database.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (1606, '项目权限管理', 1600, 3, 'TfrmWnItemPower', '', '', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1607, '分配预警项目', 1600, 4, 'TfrmWnDispacherUserItem', '', '', 1000, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
