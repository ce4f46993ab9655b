-- Customer evaluation, sign-off flows and complaints under 客户关系.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (2110, '评分参数设置', 2100, 10, 'TfrmCrmReEvaluate', 'select * from CRM_EvaluateZd', 'order by IDNO', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2111, '客户初评表', 2100, 11, 'TfrmCrmEvaluate', 'select * from CRM_CustEvaluateZd', 'order by djbh', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2112, '客户结评表', 2100, 12, 'TfrmCrmCustEndEvaluate', 'select * from CRM_CustEvaluateZd', 'order by djbh', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2113, '客诉签核设置', 2100, 13, 'TfrmCrmSignFlow', 'select * from CRM_SignFlow', 'order by FlowID', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2114, '客户投诉', 2100, 14, 'TfrmCrmCustComplain', 'select * from Crm_CustComplainZd', 'order by djbh', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
