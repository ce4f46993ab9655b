-- The laboratory's tested raw-material batches that the standard mixes cite: test number, material
-- kind, code, name, 规格 (size), supplier and test date. Until the test tables exist, each
-- registered sample stands for its test, the sample number as test number and the sampling date
-- as test date.
create view VQM_matTestList as
select DemoNo as SYBH, matType, MatID as matID, CLMC, PZGG, CDCJ, QYRQ as SYRQ, compid
from QS_YCQYJL;
