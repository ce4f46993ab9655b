-- The receivables under 销售管理: receipts, invoices and invoice requests, opening receivables, the
-- statement of account and the payment write-off screens. The invoice request lists its own
-- documents; the invoice screen lists them all, requests included, so they can be numbered there.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (2200, '收款作业', 2000, 80, 'TfrmARrec', 'select * from AR_Rec', 'order by BillNO', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2201, '开票作业', 2000, 81, 'TfrmARinvoice', 'select * from AR_Inv', 'order by BillNO', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2202, '业务发票申请', 2000, 82, 'TfrmARinvoice', 'select * from (select * from AR_Inv where BillType = ''业务发票申请'') r', 'order by BillNO', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2203, '应收款期初作业', 2000, 83, 'TfrmARinitReci', 'select * from sd_ordAmt', 'order by yyyymm, ordid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2204, '商品砼对账单', 2000, 84, 'TfrmARcheckBill', '', '', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2205, '缴款冲账', 2000, 85, 'TfrmARinAccount', 'select * from AR_ORech', 'order by orechid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2206, '缴款确认', 2000, 86, 'TfrmARinAccountConfirm', 'select * from AR_ORech', 'order by orechid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2207, '缴款还原', 2000, 87, 'TfrmARinAccountBack', 'select * from AR_ORech', 'order by orechid', 0, '1', '1', '1', '1', '1', '1', '1'),
  (2208, '退票作业', 2000, 88, 'TfrmARbackBill', 'select * from AR_ORech', 'order by orechid', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
