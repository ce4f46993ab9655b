-- The raw-material month settlement and yearly table under 原材料管理. The yearly table's row holds
-- no query of its own: the screen lists the year typed.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (5150, '原材费用结算作业', 5000, 50, 'TfrmMMmatCalc', 'select * from MM_Calc', 'order by Calcdate desc', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5151, '原料年度结存表', 5000, 51, 'TfrmMMyearlist', '', '', 5, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
