-- The stores master data under 仓库管理: material classes, materials, warehouses and the code
-- lists. The class tree lists every class; the warehouse list is the login company's warehouses
-- with their factory's name. The code lists read their own list of pub_BaseData.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (6101, '物料类别设置', 6000, 1, 'TfrmDMmatClass', 'select * from DM_MatClass', 'order by clsLevel, clsNO, id', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6102, '物料主档设置', 6000, 2, 'TfrmMatTree', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6103, '仓库资料', 6000, 3, 'TfrmDmsWarehouse', 'select w.*, f.factname from DM_WareHouseZd w left join pub_factory f on f.compid = w.compid and f.factid = w.factid', 'and w.compid = :compid order by w.factid, w.whid', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6104, '通用数据类型设定', 6000, 4, 'TfrmDmGeneralData', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6105, '交易方式设置', 6000, 5, 'TfrmDmJiaoYiFangShi', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6106, '交货方式设置', 6000, 6, 'TfrmDmJiaoHuoFangShi', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6107, '币别设置', 6000, 7, 'TfrmDmBiBieSheZhi', '', '', 6, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
