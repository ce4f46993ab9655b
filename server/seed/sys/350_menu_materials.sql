-- The raw-material masters and the purchase orders under 原材料管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (5101, '原料设定', 5000, 1, 'TfrmMMmaterial', 'select * from MM_Material', 'order by matid', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5102, '库别资料设定', 5000, 2, 'TfrmMMDepotSet', 'select * from MM_Stock', 'order by factid, stkid', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5103, '库别期初作业', 5000, 3, 'TfrmMMBeginAccount', 'select * from MM_StkInit', 'order by initstkid', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5104, '地磅资料设定', 5000, 4, 'TfrmMMPoundSet', 'select * from MM_pond', 'order by FactID', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5105, '拌机规格设置', 5000, 5, 'TfrmMMBanJiSPC', 'select * from MM_BanJiSPC', 'order by factid, fpzgg', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5111, '采购单', 5000, 11, 'TfrmMMbuyApply', 'select * from MM_BuyApply', 'order by Buydate desc', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5112, '采购审核', 5000, 12, 'TfrmMMbuyConfirm', 'select * from MM_BuyApply', 'order by Buydate desc', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5113, '采购结案', 5000, 13, 'TfrmMMbuyClose', 'select * from MM_BuyApply', 'order by Buydate desc', 5, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
