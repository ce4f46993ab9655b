-- Vehicles and equipment, driver cards and standard mixes under 基础资料. The vehicle list is
-- narrowed by plate number and body colour; the mix screen builds its own query.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (1141, '设备资料维护', 1100, 41, 'TfrmPubCar', 'select * from pub_car', 'order by carid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (1142, '刷卡卡片设置', 1100, 42, 'TfrmPubCard', 'select * from pub_card', 'order by cardid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (1143, '配合比用量设置', 1100, 43, 'TfrmPubBom', '', '', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;

insert into S_Tree_Qry (tree_id, id, paraID, paraName, hints, dataType, ctlType, paraLong, defaultType, defaultvalue, itemSQL) values
  (1141, 1, 'cphm', '车牌号码', '车牌号码中的文字', '文本', '文本框', 20, '无默认值', '', ''),
  (1141, 2, 'csys', '车身颜色', '车身颜色', '文本', '文本框', 20, '无默认值', '', '')
on conflict do nothing;
