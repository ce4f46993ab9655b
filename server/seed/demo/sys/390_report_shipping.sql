-- Demonstration of a configured report under 生产调度: 出货查询 lists the task sheets of the login
-- factory delivered in a date range; a double click on a sheet lists its truck trips.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (3901, '出货查询', 3000, 901, 'TfrmBaseCxRpt',
   'select h.shipid as 任务单号, h.shipdate as 发货日期, h.custName as 客户名称, h.engname as 工程名称
from pd_shiph h
where h.compid = :compid and h.factid = :factid
  and h.shipdate >= replace(substr(:bdate, 1, 10), ''-'', '''')
  and h.shipdate <= replace(substr(:edate, 1, 10), ''-'', '''')
order by h.shipdate, h.shipid', '', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;

insert into S_Tree_Qry (tree_id, id, paraID, paraName, hints, dataType, ctlType, paraLong, defaultType, defaultvalue, itemSQL) values
  (3901, 1, 'bdate', '开始日期', '发货日期从', '日期', '日期', 10, '无默认值', '', ''),
  (3901, 2, 'edate', '结束日期', '发货日期到', '日期', '日期', 10, '无默认值', '', '')
on conflict do nothing;

insert into S_Tree_Report (tree_id, qryType, qryPK, frmType, dqryPK, dqryTbName, rptShowType, isUseMainQry) values
  (3901, '依表或视图', '任务单号', '是', '任务单号',
   'select b.shipid as 任务单号, b.bodyno as 车次, b.carid as 车号, b.shipqty as 方量
from pd_shipb b
where b.compid = :compid and b.factid = :factid and b.shipid = :dpk
order by b.bodyno', '表格', '0')
on conflict do nothing;

-- The node joins the menu after the administrator's rights were granted to every node.
insert into SYS_RolePermissions (RoleID, treeID, fquery, fadd, fedit, fdelete, ftoexcel, fprint, faudit) values
  (1, 3901, 1, 0, 0, 0, 1, 1, 0)
on conflict do nothing;
