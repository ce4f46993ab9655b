-- Demo: a design report of today for task sheet PH0000001 (C30-01, factory 01) with the mix's lines,
-- its adjustment and opening appraisal, a trial mix of three lines, a certificate and a document tree.
insert into QS_PHBSJZD (BGBH, FACTID, SJRQ, PHRQ, RWDBH, GCMC, WTDW, GCBW, PHBBH, QDDJ, KSDJ, TLD, CHSL, ZZL, diameter, wcrate, wjrate, sharate, MPFS, SJR, compid) values
  ('01SJDEMO001', '01', getdate(), getdate(), 'PH0000001', '滨江花园二期', '华东建设工程有限公司', '3#楼底板', 'C30-01', 'C30', 'S8', '180±20', 120, 2428, '5-25', 0.45, 0.41, 42.1, 2, '0001', '01')
on conflict do nothing;
insert into QS_PHBSJMX (bgbh, matType, matID, matName, matSpec, QTY, cd, matTestID, MatSybh)
select '01SJDEMO001', matType, matid, matname, matSpec, qty, vendName, matTestID, matTestID
from QS_BOMb where factid = '01' and formulaid = 'C30-01'
  and not exists (select 1 from QS_PHBSJMX where bgbh = '01SJDEMO001');
insert into QS_PHBTZZD (TZBH, FACTID, TZRQ, TZSJ, BGRQ, BGBH, RWDBH, GCMC, PHBBH, QDDJ, TLD, diameter, ZZL, wcrate, sharate, MPFS, BJBH, TZR, compid) values
  ('01TZDEMO001', '01', getdate(), getdate(), getdate(), '01SJDEMO001', 'PH0000001', '滨江花园二期', 'C30-01', 'C30', '180±20', '5-25', 2428, 0.45, 42.1, 2, '1', '0001', '01')
on conflict do nothing;
insert into QS_PHBTZMX (TZBH, matid, matName, matSpec, BZQTY, HSL, QTY1)
select '01TZDEMO001', matID, matName, matSpec, QTY, 0, QTY from QS_PHBSJMX
where bgbh = '01SJDEMO001' and not exists (select 1 from QS_PHBTZMX where TZBH = '01TZDEMO001');
insert into QS_KPJD (JDBH, FACTID, JDRQ, BGRQ, SQDBH, SJ_TLD, SC_TLD, JG_TLD, SJ_BSX, SC_BSX, JG_BSX, SJ_NJX, SC_NJX, JG_NJX, SC_KYQD, JSFZR, compid) values
  ('01JDDEMO001', '01', getdate(), getdate(), '01TZDEMO001', '180±20', '185', '合格', '良好', '良好', '合格', '良好', '良好', '合格', '38.2', '0001', '01')
on conflict do nothing;
insert into QS_BOM_test (TestID, factid, TestDate, Formulaid, strength, slump, diameter, zzl, wcrate, sharate, phb, lb, jbff, jdff, yhff, useing, compid) values
  ('01SPDEMO001', '01', getdate(), 'C30-09', 'C30', '180±20', '5-25', 2430, 0.45, 42, '1:1.8:2.5:0.4', '夏季', '机械搅拌', '机械振动', '标准养护', '1', '01')
on conflict do nothing;
insert into QS_BOMb_test (TestID, matTestID, matType, VendName, matid, matName, matSpec, QTY)
select '01SPDEMO001', matTestID, matType, vendName, matid, matname, matSpec, qty from QS_BOMb
where factid = '01' and formulaid = 'C30-01' and matid in ('SN01', 'HS01', 'S01')
  and not exists (select 1 from QS_BOMb_test where TestID = '01SPDEMO001');
insert into QS_Certifier (CFBH, factid, CFDate, BGRQ, SQDBH, PHBBH, GCMC, QDDJ, KSDJ, WTDW, CHSL, GCBW, ShipBegDate, ShipEndDate, KY_JL, Memo, JSFZR, CZFZR, SHRY, compid) values
  ('01HGDEMO001', '01', getdate(), getdate(), '01SJDEMO001', 'C30-01', '滨江花园二期', 'C30', 'S8', '华东建设工程有限公司', 120, '3#楼底板', getdate(), getdate(), '1',
   '抗压强度经评定合格，抗渗等级达到S8，符合设计要求。', 'T001', 'T002', 'T003', '01')
on conflict do nothing;
insert into qs_docs (nid, topic, pid, Content, compid) values
  (1, '检测规范', null, '<p>实验室执行的检测规范。</p>', '01'),
  (2, '混凝土配合比设计规程', 1, '<p>配合比设计依据与步骤。</p>', '01'),
  (3, '原材料检验', 1, '<p>水泥、砂、石、外加剂的检验项目。</p>', '01')
on conflict do nothing;
