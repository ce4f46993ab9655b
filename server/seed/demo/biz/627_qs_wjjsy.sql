-- The admixture test catalogue and a test of the demonstration's admixture sample with its items.
insert into qs_wjjsy_items (ItemName, ItemType, ItemMat)
select f.ItemName, f.ItemType, '聚羧酸减水剂' from (
  select '减水率' as ItemName, '物理性能' as ItemType union all select '泌水率比', '物理性能'
  union all select '含气量', '物理性能' union all select '凝结时间差', '物理性能'
  union all select '抗压强度比', '力学性能' union all select '固含量', '匀质性'
  union all select 'pH值', '匀质性') f
where not exists (select 1 from qs_wjjsy_items i where i.ItemName = f.ItemName);
insert into QS_WJJSY (SYBH, DemoNO, SYRQ, QYRQ, BGRQ, Factid, SYRY, JSRY, SHRY, SYXM1, SYJG1, SYXM2, SYJG2,
  SYXM3, SYJG3, SYXM4, SYJG4, SYXM5, SYJG5, JL, compid) values
  ('WJ0001', 'YP0006', '@TODAY', '@TODAY', '@TODAY', '01', 'T001', 'T003', 'T002', '减水率', '26', '泌水率比', '45',
   '含气量', '3.2', '凝结时间差', '+60', '固含量', '20.1', '符合GB 8076-2008标准要求', '01')
on conflict do nothing;
