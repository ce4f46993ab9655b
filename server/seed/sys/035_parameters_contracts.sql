-- Contracts may be entered in the contract screen (CS_TRAN_ORDER) and an accepted case may be
-- turned into a contract (SC_TRAN_ORDER).
insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pUseVal) values
  ('01', '01', 201, 'CS_TRAN_ORDER', '销售管理中直接新增合同', 1, '1', 1),
  ('01', '01', 202, 'SC_TRAN_ORDER', '承接案件抛转为合同', 1, '1', 1)
on conflict do nothing;
