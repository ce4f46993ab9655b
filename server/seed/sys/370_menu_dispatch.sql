-- The task sheets and the truck trips under 生产调度: the dispatch office's sheets, the same screen
-- for the laboratory's technical data, the trips as dispatched and the trips entered afterwards.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (3100, '出货作业', 3000, 10, '', '', '', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3101, '生产任务单', 3100, 1, 'TfrmPMShipPlan', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3102, '生产任务单(试验室)', 3100, 2, 'TfrmPMShipPlan', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3103, '调度出货作业', 3100, 3, 'TfrmPMship', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3104, '出货补单作业', 3100, 4, 'TfrmPMship', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
