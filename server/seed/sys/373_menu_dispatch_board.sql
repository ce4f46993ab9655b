-- The dispatch centre under 生产调度: the dispatcher's screen with the truck states, the dispatch
-- board, the dispatch-centre sheet, the forecast list and the truck rota.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (3150, '调度中心', 3000, 20, '', '', '', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3151, '调度出货作业', 3150, 1, 'TfrmPmShipGoods', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3152, '总调查询', 3150, 2, 'TfrmShipGoodsLeader', '', '', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3153, '总调发货中心', 3150, 3, 'TfrmPmshipLeader', 'select * from pd_shiph', 'order by shipid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3154, '预计排货表', 3150, 4, 'TfrmPmPreShipList',
   'select h.shipdate, h.shiptime, h.custid, h.custName, h.engname, h.workpart, h.stgid, h.preQty, h.shipid, h.factid
from pd_shiph h
where h.saletype = ''SH'' and h.shipdate between :bdate and :edate
order by h.shipdate, h.shiptime, h.shipid', '', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3155, '车辆排班作业', 3150, 5, 'TfrmPMplanCar', '', '', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
