-- The intake of raw materials under 原料管理: by truck and by ship, the confirmation, the test requests.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (5120, '磅房进货作业', 5000, 20, 'TfrmMMimpPond', 'select * from MM_IMP', 'order by IMPdate desc', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5121, '船运进货作业', 5000, 21, 'TfrmMMinBoat', 'select * from MM_IMP', 'order by IMPdate desc', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5122, '进货确认作业', 5000, 22, 'TfrmMMinConfirm', 'select * from MM_IMP', 'order by IMPdate desc', 5, '1', '1', '1', '1', '1', '1', '1'),
  (5123, '原材试验委托单', 5000, 23, 'TfrmMMsywt', 'select * from QS_SYWTD', 'order by WTRQ desc', 5, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
