-- In-house and works repair orders under 车辆管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (7110, '厂务维修', 7000, 5, 'TfrmVfSheBeiWeiXiuDan', '', '', 7, '1', '1', '1', '1', '1', '1', '1'),
  (7111, '工务维修', 7000, 6, 'TfrmVfGongWuWeiXiu', '', '', 7, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
