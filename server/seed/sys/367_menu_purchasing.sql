-- Inquiries, purchase orders, their two change screens and goods receipts under 仓库管理, after
-- the requisitions. Both change screens carry the one caption, so they share its column widths.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (6321, '询价(议比价)单', 6000, 33, 'TfrmDmXunJiaDan', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6322, '采购作业', 6000, 34, 'TfrmDmCaiGouDan', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6323, '采购异动作业', 6000, 35, 'TfrmDmCaiGouYiDong', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6324, '采购异动作业', 6000, 36, 'TfrmDmCaiGouEdit', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6325, '进货单', 6000, 37, 'TfrmDmJinHuoDan', '', '', 6, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
