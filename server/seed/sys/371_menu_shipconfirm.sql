-- Leftovers and returns, the shipping and sales confirmations and the shortage/overage
-- adjustments under 出货作业 of 生产调度.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (3110, '剩退料处理作业', 3100, 5, 'TfrmPMback', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3111, '出货确认作业', 3100, 6, 'TfrmPMShipConfirm', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3112, '销货确认作业', 3100, 7, 'TfrmSDSsaleConfirm', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3113, '销货折溢', 3100, 8, 'TfrmPMShipLost', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
