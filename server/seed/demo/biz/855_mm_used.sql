-- A week of plant 03's consumption as the import books it from its two mixers' files (mixer 1:
-- three batches of 2 m³ of C30-02 a day; mixer 2: two batches of 3 m³ of C25-01), with a hand line
-- for the slag powder used outside the mixers three days ago. The silos' book quantities are then
-- summed again from all their movements.
insert into MM_Used (Useid, Usedate, Factid, Empid, shipqty, chk, memo, compid) values
  ('03HYD01', '@TODAY-7', '03', '0001', 12, 'N', '', '01'),
  ('03HYD02', '@TODAY-6', '03', '0001', 12, 'N', '', '01'),
  ('03HYD03', '@TODAY-5', '03', '0001', 12, 'N', '', '01'),
  ('03HYD04', '@TODAY-4', '03', '0001', 12, 'N', '', '01'),
  ('03HYD05', '@TODAY-3', '03', '0001', 12, 'N', '', '01'),
  ('03HYD06', '@TODAY-2', '03', '0001', 12, 'N', '', '01'),
  ('03HYD07', '@TODAY-1', '03', '0001', 12, 'N', '', '01')
on conflict do nothing;
insert into MM_UsedB (Useid, stkid, matid, matName, matSpec, CurrentQty, StdQty, UseQty, wcsl, cType, compid)
select '03HYD01', '03AE01', 'AE01', '聚羧酸减水剂', 'PCA-1', 0, 0.0648, 0.0649, 0.0001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD01')
union all select '03HYD01', '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, 1.56, 1.563, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD01')
union all select '03HYD01', '03C2', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', 0, 1.5, 1.503, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD01')
union all select '03HYD01', '03F1', 'F1', '粉煤灰', 'II级', 0, 0.93, 0.931, 0.001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD01')
union all select '03HYD01', '03G1', 'G1', '碎石', '5-25mm', 0, 12.66, 12.67, 0.01, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD01')
union all select '03HYD01', '03K', 'K', '矿粉', 'S95', 0, 0.33, 0.33, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD01')
union all select '03HYD01', '03S1', 'S1', '中砂', '中砂 2.3-3.0', 0, 9.42, 9.427, 0.007, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD01')
union all select '03HYD01', '03W1', 'W1', '水', '自来水', 0, 2.082, 2.082, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD01')
union all select '03HYD02', '03AE01', 'AE01', '聚羧酸减水剂', 'PCA-1', 0, 0.0648, 0.0649, 0.0001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD02')
union all select '03HYD02', '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, 1.56, 1.563, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD02')
union all select '03HYD02', '03C2', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', 0, 1.5, 1.503, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD02')
union all select '03HYD02', '03F1', 'F1', '粉煤灰', 'II级', 0, 0.93, 0.931, 0.001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD02')
union all select '03HYD02', '03G1', 'G1', '碎石', '5-25mm', 0, 12.66, 12.67, 0.01, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD02')
union all select '03HYD02', '03K', 'K', '矿粉', 'S95', 0, 0.33, 0.33, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD02')
union all select '03HYD02', '03S1', 'S1', '中砂', '中砂 2.3-3.0', 0, 9.42, 9.427, 0.007, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD02')
union all select '03HYD02', '03W1', 'W1', '水', '自来水', 0, 2.082, 2.082, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD02')
union all select '03HYD03', '03AE01', 'AE01', '聚羧酸减水剂', 'PCA-1', 0, 0.0648, 0.0649, 0.0001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD03')
union all select '03HYD03', '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, 1.56, 1.563, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD03')
union all select '03HYD03', '03C2', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', 0, 1.5, 1.503, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD03')
union all select '03HYD03', '03F1', 'F1', '粉煤灰', 'II级', 0, 0.93, 0.931, 0.001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD03')
union all select '03HYD03', '03G1', 'G1', '碎石', '5-25mm', 0, 12.66, 12.67, 0.01, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD03')
union all select '03HYD03', '03K', 'K', '矿粉', 'S95', 0, 0.33, 0.33, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD03')
union all select '03HYD03', '03S1', 'S1', '中砂', '中砂 2.3-3.0', 0, 9.42, 9.427, 0.007, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD03')
union all select '03HYD03', '03W1', 'W1', '水', '自来水', 0, 2.082, 2.082, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD03')
union all select '03HYD04', '03AE01', 'AE01', '聚羧酸减水剂', 'PCA-1', 0, 0.0648, 0.0649, 0.0001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD04')
union all select '03HYD04', '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, 1.56, 1.563, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD04')
union all select '03HYD04', '03C2', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', 0, 1.5, 1.503, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD04')
union all select '03HYD04', '03F1', 'F1', '粉煤灰', 'II级', 0, 0.93, 0.931, 0.001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD04')
union all select '03HYD04', '03G1', 'G1', '碎石', '5-25mm', 0, 12.66, 12.67, 0.01, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD04')
union all select '03HYD04', '03K', 'K', '矿粉', 'S95', 0, 0.33, 0.33, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD04')
union all select '03HYD04', '03S1', 'S1', '中砂', '中砂 2.3-3.0', 0, 9.42, 9.427, 0.007, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD04')
union all select '03HYD04', '03W1', 'W1', '水', '自来水', 0, 2.082, 2.082, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD04')
union all select '03HYD05', '03AE01', 'AE01', '聚羧酸减水剂', 'PCA-1', 0, 0.0648, 0.0649, 0.0001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD05')
union all select '03HYD05', '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, 1.56, 1.563, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD05')
union all select '03HYD05', '03C2', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', 0, 1.5, 1.503, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD05')
union all select '03HYD05', '03F1', 'F1', '粉煤灰', 'II级', 0, 0.93, 0.931, 0.001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD05')
union all select '03HYD05', '03G1', 'G1', '碎石', '5-25mm', 0, 12.66, 12.67, 0.01, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD05')
union all select '03HYD05', '03K', 'K', '矿粉', 'S95', 0, 0.33, 0.33, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD05')
union all select '03HYD05', '03S1', 'S1', '中砂', '中砂 2.3-3.0', 0, 9.42, 9.427, 0.007, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD05')
union all select '03HYD05', '03W1', 'W1', '水', '自来水', 0, 2.082, 2.082, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD05')
union all select '03HYD05', '03K', 'K', '矿粉', 'S95', 0, 0, 0.5, 0.5, '手动补入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD05')
union all select '03HYD06', '03AE01', 'AE01', '聚羧酸减水剂', 'PCA-1', 0, 0.0648, 0.0649, 0.0001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD06')
union all select '03HYD06', '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, 1.56, 1.563, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD06')
union all select '03HYD06', '03C2', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', 0, 1.5, 1.503, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD06')
union all select '03HYD06', '03F1', 'F1', '粉煤灰', 'II级', 0, 0.93, 0.931, 0.001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD06')
union all select '03HYD06', '03G1', 'G1', '碎石', '5-25mm', 0, 12.66, 12.67, 0.01, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD06')
union all select '03HYD06', '03K', 'K', '矿粉', 'S95', 0, 0.33, 0.33, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD06')
union all select '03HYD06', '03S1', 'S1', '中砂', '中砂 2.3-3.0', 0, 9.42, 9.427, 0.007, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD06')
union all select '03HYD06', '03W1', 'W1', '水', '自来水', 0, 2.082, 2.082, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD06')
union all select '03HYD07', '03AE01', 'AE01', '聚羧酸减水剂', 'PCA-1', 0, 0.0648, 0.0649, 0.0001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD07')
union all select '03HYD07', '03C1', 'C1', '普通硅酸盐水泥', 'P.O 42.5', 0, 1.56, 1.563, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD07')
union all select '03HYD07', '03C2', 'C2', '矿渣硅酸盐水泥', 'P.S 32.5', 0, 1.5, 1.503, 0.003, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD07')
union all select '03HYD07', '03F1', 'F1', '粉煤灰', 'II级', 0, 0.93, 0.931, 0.001, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD07')
union all select '03HYD07', '03G1', 'G1', '碎石', '5-25mm', 0, 12.66, 12.67, 0.01, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD07')
union all select '03HYD07', '03K', 'K', '矿粉', 'S95', 0, 0.33, 0.33, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD07')
union all select '03HYD07', '03S1', 'S1', '中砂', '中砂 2.3-3.0', 0, 9.42, 9.427, 0.007, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD07')
union all select '03HYD07', '03W1', 'W1', '水', '自来水', 0, 2.082, 2.082, 0, '自动转入', '01'
where not exists (select 1 from MM_UsedB where Useid = '03HYD07');
insert into MM_UsedBF (useid, cType, fscbt, fphbno, matid, ftpz, fbcfsc, pbqty, qty, compid)
select '03HYD01', '自动转入', '1', 'C30-02', 'C1', 'C30', 6, 1.56, 1.563, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '1', 'C30-02', 'F1', 'C30', 6, 0.45, 0.45, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '1', 'C30-02', 'K', 'C30', 6, 0.33, 0.33, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '1', 'C30-02', 'S1', 'C30', 6, 4.62, 4.625, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '1', 'C30-02', 'G1', 'C30', 6, 6.36, 6.367, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '1', 'C30-02', 'AE01', 'C30', 6, 0.0348, 0.0348, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '1', 'C30-02', 'W1', 'C30', 6, 1.032, 1.032, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '2', 'C25-01', 'C2', 'C25', 6, 1.5, 1.503, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '2', 'C25-01', 'F1', 'C25', 6, 0.48, 0.481, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '2', 'C25-01', 'S1', 'C25', 6, 4.8, 4.802, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '2', 'C25-01', 'G1', 'C25', 6, 6.3, 6.303, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '2', 'C25-01', 'AE01', 'C25', 6, 0.03, 0.0301, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD01', '自动转入', '2', 'C25-01', 'W1', 'C25', 6, 1.05, 1.05, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD01')
union all select '03HYD02', '自动转入', '1', 'C30-02', 'C1', 'C30', 6, 1.56, 1.563, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '1', 'C30-02', 'F1', 'C30', 6, 0.45, 0.45, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '1', 'C30-02', 'K', 'C30', 6, 0.33, 0.33, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '1', 'C30-02', 'S1', 'C30', 6, 4.62, 4.625, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '1', 'C30-02', 'G1', 'C30', 6, 6.36, 6.367, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '1', 'C30-02', 'AE01', 'C30', 6, 0.0348, 0.0348, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '1', 'C30-02', 'W1', 'C30', 6, 1.032, 1.032, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '2', 'C25-01', 'C2', 'C25', 6, 1.5, 1.503, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '2', 'C25-01', 'F1', 'C25', 6, 0.48, 0.481, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '2', 'C25-01', 'S1', 'C25', 6, 4.8, 4.802, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '2', 'C25-01', 'G1', 'C25', 6, 6.3, 6.303, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '2', 'C25-01', 'AE01', 'C25', 6, 0.03, 0.0301, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD02', '自动转入', '2', 'C25-01', 'W1', 'C25', 6, 1.05, 1.05, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD02')
union all select '03HYD03', '自动转入', '1', 'C30-02', 'C1', 'C30', 6, 1.56, 1.563, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '1', 'C30-02', 'F1', 'C30', 6, 0.45, 0.45, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '1', 'C30-02', 'K', 'C30', 6, 0.33, 0.33, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '1', 'C30-02', 'S1', 'C30', 6, 4.62, 4.625, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '1', 'C30-02', 'G1', 'C30', 6, 6.36, 6.367, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '1', 'C30-02', 'AE01', 'C30', 6, 0.0348, 0.0348, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '1', 'C30-02', 'W1', 'C30', 6, 1.032, 1.032, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '2', 'C25-01', 'C2', 'C25', 6, 1.5, 1.503, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '2', 'C25-01', 'F1', 'C25', 6, 0.48, 0.481, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '2', 'C25-01', 'S1', 'C25', 6, 4.8, 4.802, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '2', 'C25-01', 'G1', 'C25', 6, 6.3, 6.303, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '2', 'C25-01', 'AE01', 'C25', 6, 0.03, 0.0301, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD03', '自动转入', '2', 'C25-01', 'W1', 'C25', 6, 1.05, 1.05, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD03')
union all select '03HYD04', '自动转入', '1', 'C30-02', 'C1', 'C30', 6, 1.56, 1.563, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '1', 'C30-02', 'F1', 'C30', 6, 0.45, 0.45, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '1', 'C30-02', 'K', 'C30', 6, 0.33, 0.33, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '1', 'C30-02', 'S1', 'C30', 6, 4.62, 4.625, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '1', 'C30-02', 'G1', 'C30', 6, 6.36, 6.367, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '1', 'C30-02', 'AE01', 'C30', 6, 0.0348, 0.0348, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '1', 'C30-02', 'W1', 'C30', 6, 1.032, 1.032, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '2', 'C25-01', 'C2', 'C25', 6, 1.5, 1.503, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '2', 'C25-01', 'F1', 'C25', 6, 0.48, 0.481, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '2', 'C25-01', 'S1', 'C25', 6, 4.8, 4.802, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '2', 'C25-01', 'G1', 'C25', 6, 6.3, 6.303, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '2', 'C25-01', 'AE01', 'C25', 6, 0.03, 0.0301, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD04', '自动转入', '2', 'C25-01', 'W1', 'C25', 6, 1.05, 1.05, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD04')
union all select '03HYD05', '自动转入', '1', 'C30-02', 'C1', 'C30', 6, 1.56, 1.563, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '1', 'C30-02', 'F1', 'C30', 6, 0.45, 0.45, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '1', 'C30-02', 'K', 'C30', 6, 0.33, 0.33, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '1', 'C30-02', 'S1', 'C30', 6, 4.62, 4.625, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '1', 'C30-02', 'G1', 'C30', 6, 6.36, 6.367, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '1', 'C30-02', 'AE01', 'C30', 6, 0.0348, 0.0348, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '1', 'C30-02', 'W1', 'C30', 6, 1.032, 1.032, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '2', 'C25-01', 'C2', 'C25', 6, 1.5, 1.503, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '2', 'C25-01', 'F1', 'C25', 6, 0.48, 0.481, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '2', 'C25-01', 'S1', 'C25', 6, 4.8, 4.802, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '2', 'C25-01', 'G1', 'C25', 6, 6.3, 6.303, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '2', 'C25-01', 'AE01', 'C25', 6, 0.03, 0.0301, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD05', '自动转入', '2', 'C25-01', 'W1', 'C25', 6, 1.05, 1.05, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD05')
union all select '03HYD06', '自动转入', '1', 'C30-02', 'C1', 'C30', 6, 1.56, 1.563, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '1', 'C30-02', 'F1', 'C30', 6, 0.45, 0.45, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '1', 'C30-02', 'K', 'C30', 6, 0.33, 0.33, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '1', 'C30-02', 'S1', 'C30', 6, 4.62, 4.625, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '1', 'C30-02', 'G1', 'C30', 6, 6.36, 6.367, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '1', 'C30-02', 'AE01', 'C30', 6, 0.0348, 0.0348, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '1', 'C30-02', 'W1', 'C30', 6, 1.032, 1.032, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '2', 'C25-01', 'C2', 'C25', 6, 1.5, 1.503, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '2', 'C25-01', 'F1', 'C25', 6, 0.48, 0.481, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '2', 'C25-01', 'S1', 'C25', 6, 4.8, 4.802, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '2', 'C25-01', 'G1', 'C25', 6, 6.3, 6.303, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '2', 'C25-01', 'AE01', 'C25', 6, 0.03, 0.0301, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD06', '自动转入', '2', 'C25-01', 'W1', 'C25', 6, 1.05, 1.05, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD06')
union all select '03HYD07', '自动转入', '1', 'C30-02', 'C1', 'C30', 6, 1.56, 1.563, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '1', 'C30-02', 'F1', 'C30', 6, 0.45, 0.45, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '1', 'C30-02', 'K', 'C30', 6, 0.33, 0.33, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '1', 'C30-02', 'S1', 'C30', 6, 4.62, 4.625, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '1', 'C30-02', 'G1', 'C30', 6, 6.36, 6.367, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '1', 'C30-02', 'AE01', 'C30', 6, 0.0348, 0.0348, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '1', 'C30-02', 'W1', 'C30', 6, 1.032, 1.032, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '2', 'C25-01', 'C2', 'C25', 6, 1.5, 1.503, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '2', 'C25-01', 'F1', 'C25', 6, 0.48, 0.481, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '2', 'C25-01', 'S1', 'C25', 6, 4.8, 4.802, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '2', 'C25-01', 'G1', 'C25', 6, 6.3, 6.303, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '2', 'C25-01', 'AE01', 'C25', 6, 0.03, 0.0301, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07')
union all select '03HYD07', '自动转入', '2', 'C25-01', 'W1', 'C25', 6, 1.05, 1.05, '01'
where not exists (select 1 from MM_UsedBF where useid = '03HYD07');

update MM_Stock set curqty =
  coalesce((select sum(i.initqty) from MM_StkInit i where i.stkid = MM_Stock.stkid), 0)
  + coalesce((select sum(b.factqty) from MM_IMPb b join MM_IMP a on a.IMPid = b.impid where a.chk = 'Y' and b.stkid = MM_Stock.stkid), 0)
  - coalesce((select sum(b.BAKqty) from MM_BACKb b where b.stkid = MM_Stock.stkid), 0)
  - coalesce((select sum(t.tranqty) from MM_StkChg t where t.oldstkid = MM_Stock.stkid), 0)
  + coalesce((select sum(t.tranqty) from MM_StkChg t where t.newstkid = MM_Stock.stkid), 0)
  + coalesce((select sum(c.adqty) from MM_StkChkB c where c.stkid = MM_Stock.stkid), 0)
  - coalesce((select sum(u.UseQty) from MM_UsedB u where u.stkid = MM_Stock.stkid), 0)
where factid = '03' and onoff = 'Y';
