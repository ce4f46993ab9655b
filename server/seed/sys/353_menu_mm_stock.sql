-- The raw-material returns, silo transfers, stock counts and requirements plans under 原材料管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (5130, '退料作业', 5000, 30, 'TfrmMMback', 'select * from MM_BACK', 'order by BakDate desc', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5131, '调拨换库作业', 5000, 31, 'TfrmMMchangeStk', 'select * from MM_StkChg', 'and factid = :factid order by ChgStkdate desc, ChgStkid desc', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5132, '盘点作业', 5000, 32, 'TfrmMMStockChk', 'select * from MM_StkChkH', 'order by Chkdate desc', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5133, '物料需求计划', 5000, 33, 'TfrmMMmrp', 'select * from MM_Mrp', 'order by mrpYYMM desc, mrpID desc', 5, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
