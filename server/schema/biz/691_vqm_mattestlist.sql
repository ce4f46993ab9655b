-- The laboratory's tested raw-material batches that the standard mixes and trial mixes cite: the
-- tests of cement, fly ash, slag powder, sand, stone and admixture with their test number, date
-- and company, and the material kind, code, name, 规格 (size) and supplier of their sample.
create view VQM_matTestList as
select t.SYBH, s.matType, s.MatID as matID, s.CLMC, s.PZGG, s.CDCJ, t.SYRQ, t.compid
from QS_SNSY t left join QS_YCQYJL s on s.DemoNo = t.DemoNO
union all
select t.SYBH, s.matType, s.MatID as matID, s.CLMC, s.PZGG, s.CDCJ, t.SYRQ, t.compid
from QS_FMHSY t left join QS_YCQYJL s on s.DemoNo = t.DemoNO
union all
select t.SYBH, s.matType, s.MatID as matID, s.CLMC, s.PZGG, s.CDCJ, t.SYRQ, t.compid
from QS_KFSY t left join QS_YCQYJL s on s.DemoNo = t.DemoNO
union all
select t.SYBH, s.matType, s.MatID as matID, s.CLMC, s.PZGG, s.CDCJ, t.SYRQ, t.compid
from QS_SHASY t left join QS_YCQYJL s on s.DemoNo = t.DemoNO
union all
select t.SYBH, s.matType, s.MatID as matID, s.CLMC, s.PZGG, s.CDCJ, t.SYRQ, t.compid
from QS_SHISY t left join QS_YCQYJL s on s.DemoNo = t.DemoNO
union all
select t.SYBH, s.matType, s.MatID as matID, s.CLMC, s.PZGG, s.CDCJ, t.SYRQ, t.compid
from QS_WJJSY t left join QS_YCQYJL s on s.DemoNo = t.DemoNO;
