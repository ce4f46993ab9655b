-- The data exchange between the sites under 生产调度: the catalogue, its permissions and the
-- direct transfer from a plant's server.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (3950, '数据交换', 3000, 90, '', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3951, '系统传输设置', 3950, 1, 'TfrmSdImportParmSys', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3952, '参数设置', 3950, 2, 'TfrmSdImportParm', 0, '1', '1', '1', '1', '1', '1', '1'),
  (3953, '数据转入', 3950, 3, 'TfrmSdImportData', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
