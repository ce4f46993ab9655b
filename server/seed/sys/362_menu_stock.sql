-- The stores parameters, the batch-number rules of the login company and the stock query under
-- 仓库管理.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (6201, '系统参数设置', 6000, 8, 'TfrmDmPurParm', '', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6202, '批号设置', 6000, 9, 'TfrmDmBatchNumber', 'select * from Dm_BatchNumberSet', 'and compid = :compid order by bnType', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6203, '分仓存量查询', 6000, 10, 'TfrmDmMatStoreQty', '', '', 6, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
