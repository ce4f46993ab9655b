-- Sales contracts under 销售管理: the contract screen, the same screen as the confirmation of
-- contracts of every type, and the cash contracts.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (2010, '签约合同管理', 2000, 10, 'TfrmSDorder', 'select * from SD_Ordh', 'order by ordid', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2011, '合同确认作业', 2000, 11, 'TfrmSDorder', 'select * from SD_Ordh', 'order by ordid', 2, '1', '1', '1', '1', '1', '1', '1'),
  (2012, '现买单合同', 2000, 12, 'TfrmSDorder_nowbuy', 'select * from SD_Ordh', 'order by ordid', 2, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
