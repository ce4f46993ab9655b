-- 领料交叉表 under 仓库管理: the pivot report base over the issue lines of the stores (audited or
-- not) of the login company and factory, with the department and the month of the issue date, to
-- be arranged by dragging its fields.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (6360, '领料交叉表', 6000, 60, 'TfrmBasePivot',
   'select z.djbh as 领料单号, coalesce(d.name, z.deptid) as 部门,
       substr(cast(z.llrq as varchar(30)), 1, 7) as 月份, mx.whid as 仓库, mx.matid as 物料编码,
       m.mCnName as 物料名称, mx.llqty as 领料数量, mx.amt as 金额
from Dm_TiaoZhenDanZd z
join Dm_TiaoZhenDanMx mx on mx.djbh = z.djbh
left join pub_dept d on d.compid = z.compid and d.deptid = z.deptid
left join Dm_Material m on m.matid = mx.matid
where z.djlx = ''1'' and z.compid = :compid and z.factid = :factid
order by z.llrq, z.djbh, mx.itemid', '', 6, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;

insert into S_Tree_Report (tree_id, qryType, qryPK, frmType, dqryPK, dqryTbName, rptShowType, isUseMainQry) values
  (6360, '依表或视图', '领料单号', '', '', '', '', '0')
on conflict do nothing;
