-- The depreciation run and the card query under 固定资产.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (8030, '计提折旧', 8000, 30, 'TfrmAmCalcDepreciation', '', '', 8, '1', '1', '1', '1', '1', '1', '1'),
  (8031, '卡片查询', 8000, 31, 'TfrmAmCardList', '', '', 8, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
