-- The evaluation of the cases under 销售管理: the profit estimate with its submission, the
-- acceptance or rejection of submitted cases, and the evaluation parameters.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (2260, '案件盈利评估', 2000, 31, 'TfrmSdsCustTotalInfo', 'select * from Sd_OrderProfit', 'order by ordid', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2261, '案件承接评估', 2000, 32, 'TfrmSdEvaluateCheck', 'select * from Sd_Order_Prediction', 'order by ordid', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2262, '评估参数设置', 2000, 33, 'TfrmSDSEvaluateParm', '', '', 2, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
