-- Opening receivables of two contracts in the previous month, an audited and an unaudited receipt,
-- a numbered invoice and an invoice request of that month. Their makers and auditor are the user's
-- name, as the bill screens write them.
insert into sd_ordAmt (ordid, yyyymm, custid, custName, engName, saleQty, saleamt, recamt, leftamt, compid, updid, updtime) values
  ('HT0001', '@PREVMONTH', 'C0001', '华东建设工程有限公司', '滨江花园二期', 500, 150000, 100000, 50000, '01', '0001', getdate()),
  ('HT0002', '@PREVMONTH', 'C0002', '锦城房地产开发有限公司', '临港大道改造', 200, 68000, 60000, 8000, '01', '0001', getdate())
on conflict do nothing;
insert into AR_Rec (BillNO, BillDate, UserID, isaudit, AuditID, Auditdate, Custid, custName, OrdID, engName, RecMoney, empid,
  recType, Memo, Billtype, compid, factid) values
  ('SK0000001', '@FIRSTDAY_PREVMONTH', '系统管理员', '1', '系统管理员', '@FIRSTDAY_PREVMONTH', 'C0001', '华东建设工程有限公司', 'HT0001', '滨江花园二期',
   30000, 'S001', '现金', '', '收款作业', '01', '01'),
  ('SK0000002', '@LASTDAY_PREVMONTH', '系统管理员', '0', null, null, 'C0002', '锦城房地产开发有限公司', 'HT0002', '临港大道改造',
   5000, 'S001', '票据', '', '收款作业', '01', '01')
on conflict do nothing;
insert into AR_Inv (BillNO, BillDate, UserID, isaudit, AuditID, Auditdate, Custid, custName, OrdID, engName, InvNO, InvMoney,
  ShipInvNO, ShipInvMoney, yyyymm, Memo, BillType, compid, factid) values
  ('KP0000001', '@FIRSTDAY_PREVMONTH', '系统管理员', '1', '系统管理员', '@FIRSTDAY_PREVMONTH', 'C0001', '华东建设工程有限公司', 'HT0001', '滨江花园二期',
   'FP20260001', 40000, 'YS20260001', 8500, '@PREVMONTH', '', '开票作业', '01', '01'),
  ('FS0000001', '@LASTDAY_PREVMONTH', '系统管理员', '0', null, null, 'C0002', '锦城房地产开发有限公司', 'HT0002', '临港大道改造',
   '', 5000, '', 0, '@PREVMONTH', '', '业务发票申请', '01', '01')
on conflict do nothing;
