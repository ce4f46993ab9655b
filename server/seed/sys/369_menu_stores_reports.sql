-- The stores and purchasing reports under 仓库管理: one report screen serves every caption, each
-- naming its server procedure (MainSQL) and configured as a report by procedure keyed by 项次.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (6370, '请购明细表', 6000, 51, 'TfrmDmBaseReport', 'rpt_Dm_QingGouMx', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6371, '请购统计表', 6000, 52, 'TfrmDmBaseReport', 'rpt_Dm_QingGouMx', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6372, '采购明细表', 6000, 53, 'TfrmDmBaseReport', 'rpt_Dm_CaiGouMx', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6373, '采购统计表', 6000, 54, 'TfrmDmBaseReport', 'rpt_Dm_CaiGouMx', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6374, '进货明细表', 6000, 55, 'TfrmDmBaseReport', 'rpt_Dm_JinHuoTongJi', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6375, '进货统计表', 6000, 56, 'TfrmDmBaseReport', 'rpt_Dm_JinHuoTongJi', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6376, '领料明细表', 6000, 57, 'TfrmDmBaseReport', 'rpt_Dm_LinLiaoTongJi', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6377, '领料统计表', 6000, 58, 'TfrmDmBaseReport', 'rpt_Dm_LinLiaoTongJi', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6378, '退货明细表', 6000, 59, 'TfrmDmBaseReport', 'rpt_Dm_TuiLiaoTongJi', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6379, '退货统计表', 6000, 60, 'TfrmDmBaseReport', 'rpt_Dm_TuiLiaoTongJi', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6380, '报废明细表', 6000, 61, 'TfrmDmBaseReport', 'rpt_Dm_BaoFeiTongJi', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6381, '报废统计表', 6000, 62, 'TfrmDmBaseReport', 'rpt_Dm_BaoFeiTongJi', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6382, '进耗存明细表', 6000, 63, 'TfrmDmBaseReport', 'rpt_Dm_MatJHC_TotalMx', '', 6, '1', '1', '1', '1', '1', '1', '1'),
  (6383, '调拨明细表', 6000, 64, 'TfrmDmBaseReport', 'rpt_Dm_DiaoBoTongJi', '', 6, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
insert into S_Tree_Report (tree_id, qryType, qryPK) values
  (6370, '依存储过程', '项次'), (6371, '依存储过程', '项次'), (6372, '依存储过程', '项次'),
  (6373, '依存储过程', '项次'), (6374, '依存储过程', '项次'), (6375, '依存储过程', '项次'),
  (6376, '依存储过程', '项次'), (6377, '依存储过程', '项次'), (6378, '依存储过程', '项次'),
  (6379, '依存储过程', '项次'), (6380, '依存储过程', '项次'), (6381, '依存储过程', '项次'),
  (6382, '依存储过程', '项次'), (6383, '依存储过程', '项次')
on conflict do nothing;
