-- Work on the contracts after their confirmation under 销售管理: changes with their history,
-- closing and reopening, shipping bans and the monthly shipping forecast; and the cases with
-- their expected deliveries and payments.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (2020, '合同变更管理', 2000, 20, 'TfrmSDorder_Change', 'select * from SD_Ordh', 'order by ordid', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2021, '合同异动资料维护', 2000, 21, 'TfrmSDorder_ChangeQry', 'select * from sd_Ordhtx', 'order by ordtxid', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2022, '合同结案', 2000, 22, 'TfrmSDorderClosed', 'select * from SD_Ordh', 'order by ordid', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2023, '合同禁排/解禁排作业', 2000, 23, 'TfrmSDOrdForbid', 'select * from SD_OrdForbid', 'order by ordid, ddate', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2024, '合同按年月预估出货', 2000, 24, 'TfrmSDordShipPlan', 'select * from SD_Ordh', 'order by ordid', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2030, '案件付款预估', 2000, 30, 'TfrmSDOrderPayPrediction', 'select * from Sd_Order_Prediction', 'order by ordid', 2, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
