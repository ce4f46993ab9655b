-- The price list, the surcharge items and the monthly sales plan under 销售管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (2150, '报价单', 2000, 50, 'TfrmSDDir_Price_Mon', 'select * from sd_Price', 'order by stgid', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2151, '加价信息设置', 2000, 51, 'TfrmSDPriceSet', 'select * from sd_addPrice', 'order by ADDCLASS, ADDID', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2152, '每月销售计划', 2000, 52, 'TfrmSalePlan', 'select * from SD_SalePlan', 'order by YYYYMM desc, EmpID', 2, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
