-- Asset issue and return, transfers, stock-takes and the disposals under 固定资产.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (8010, '资产收发', 8000, 10, 'TfrmAmDispatcher', '', '', 8, '1', '1', '1', '1', '1', '1', '1'),
  (8011, '资产调拨', 8000, 11, 'TfrmAMdb', '', '', 8, '1', '1', '1', '1', '1', '1', '1'),
  (8012, '资产盘点', 8000, 12, 'TfrmAmCheck', '', '', 8, '1', '1', '1', '1', '1', '1', '1'),
  (8013, '资产减少', 8000, 13, 'TfrmAmReduce', '', '', 8, '1', '1', '1', '1', '1', '1', '1'),
  (8014, '资产报废', 8000, 14, 'TfrmAmScrap', '', '', 8, '1', '1', '1', '1', '1', '1', '1'),
  (8015, '资产出售', 8000, 15, 'TfrmAmForSales', '', '', 8, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
