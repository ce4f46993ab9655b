-- Customer relations under 销售管理: customers, contacts, prospects and the two visit lists,
-- which one screen serves by its menu text.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (2100, '客户关系', 2000, 60, '', '', '', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2101, '客户信息设置', 2100, 1, 'TfrmCRMcust', 'select * from crm_customer', 'order by custid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2102, '联系人管理', 2100, 2, 'TfrmCrmContacter', 'select * from CRM_Contact', 'order by CtNo', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2103, '潜在客户', 2100, 3, 'TfrmCrmPotential', 'select * from CRM_PreCust', 'order by custid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2104, '现有客户拜访记录', 2100, 4, 'TfrmCrmVisitList', 'select * from CRM_VisitList', 'order by ddate, idno', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2105, '潜在客户拜访记录', 2100, 5, 'TfrmCrmVisitList', 'select * from CRM_VisitList', 'order by ddate, idno', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
