-- The first company's chart of accounts, two levels deep on each of the five types; check-item
-- classes with their items; the account rules of the voucher words; a few standard texts; vouchers
-- of the last three months.
insert into FI_AccountItems (compid, acid, UPID, acname, typeid, Level, UnitID, Orientation, CashFlag, BankFlag, CashEque, ForeignCheck, NumberCheck, InvoiceCheck, HelpCheck, CAGCheck) values
  ('01', '1001', null, '库存现金', '1', 1, null, '0', '1', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '1002', null, '银行存款', '1', 1, null, '0', '0', '1', '0', '0', '0', '0', '0', '0'),
  ('01', '100201', '1002', '工商银行', '1', 2, null, '0', '0', '1', '0', '0', '0', '0', '0', '0'),
  ('01', '100202', '1002', '建设银行', '1', 2, null, '0', '0', '1', '0', '0', '0', '0', '0', '0'),
  ('01', '1122', null, '应收账款', '1', 1, null, '0', '0', '0', '0', '0', '0', '0', '0', '1'),
  ('01', '112201', '1122', '施工方客户', '1', 2, null, '0', '0', '0', '0', '0', '0', '0', '0', '1'),
  ('01', '112202', '1122', '开发商客户', '1', 2, null, '0', '0', '0', '0', '0', '0', '0', '0', '1'),
  ('01', '1403', null, '原材料', '1', 1, '吨', '0', '0', '0', '0', '0', '1', '0', '0', '0'),
  ('01', '140301', '1403', '水泥', '1', 2, '吨', '0', '0', '0', '0', '0', '1', '0', '0', '0'),
  ('01', '140302', '1403', '砂石', '1', 2, '吨', '0', '0', '0', '0', '0', '1', '0', '0', '0'),
  ('01', '2202', null, '应付账款', '2', 1, null, '1', '0', '0', '0', '0', '0', '0', '0', '1'),
  ('01', '220201', '2202', '材料供应商', '2', 2, null, '1', '0', '0', '0', '0', '0', '0', '0', '1'),
  ('01', '2221', null, '应交税费', '2', 1, null, '1', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '222101', '2221', '应交增值税', '2', 2, null, '1', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '4001', null, '实收资本', '3', 1, null, '1', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '4104', null, '利润分配', '3', 1, null, '1', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '410401', '4104', '未分配利润', '3', 2, null, '1', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '5001', null, '生产成本', '4', 1, null, '0', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '500101', '5001', '直接材料', '4', 2, null, '0', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '500102', '5001', '直接人工', '4', 2, null, '0', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '5101', null, '制造费用', '4', 1, null, '0', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '510101', '5101', '折旧费', '4', 2, null, '0', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '6001', null, '主营业务收入', '5', 1, null, '1', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '600101', '6001', '混凝土销售收入', '5', 2, null, '1', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '6602', null, '管理费用', '5', 1, null, '0', '0', '0', '0', '0', '0', '0', '0', '0'),
  ('01', '660201', '6602', '办公费', '5', 2, null, '0', '0', '0', '0', '0', '0', '0', '0', '0')
on conflict do nothing;

insert into FI_CheckItemCls (compid, clsID, clsName, pid, clsLevel) values
  ('01', '01', '客户', null, 0),
  ('01', '02', '供应商', null, 0),
  ('01', '0201', '水泥供应商', '02', 1),
  ('01', '0202', '砂石供应商', '02', 1),
  ('01', '03', '部门', null, 0)
on conflict do nothing;

insert into FI_CheckItem (compid, clsid, itemid, itemLName, itemSName, orientation) values
  ('01', '01', 'C0001', '华东建设工程有限公司', '华东建设', '应收'),
  ('01', '01', 'C0002', '锦城房地产开发有限公司', '锦城房地', '应收'),
  ('01', '0201', 'V001', '江南水泥销售有限公司', '江南水泥', '应付'),
  ('01', '0202', 'V101', '长江砂石贸易公司', '长江砂石', '应付'),
  ('01', '03', 'D01', '生产部', '生产部', ''),
  ('01', '03', 'D02', '财务部', '财务部', '')
on conflict do nothing;

update FI_VoucherNumber set DebitY = '1002' where compid = '01' and VID = '2';
update FI_VoucherNumber set LenderY = '1002' where compid = '01' and VID = '3';
update FI_VoucherNumber set VoucherN = '1001' where compid = '01' and VID = '4';

insert into FI_UsuallyDocket (compid, code, cdesc, ctype) values
  ('01', '001', '收到客户混凝土货款', '01'),
  ('01', '002', '支付水泥采购款', '02'),
  ('01', '003', '提取备用金', '02'),
  ('01', '004', '计提本月固定资产折旧', '03'),
  ('01', '005', '结转本月生产成本', '03')
on conflict do nothing;

-- Vouchers of company 01 under its voucher words, numbered within each word and month: receipts,
-- payments and transfers (depreciation, cost) of the last two months, audited and posted except
-- last month's two transfers (one audited, one not yet), and a receipt of this month just made.
insert into FI_Voucher (compid, VoucherNo, VDate, VNumber, VCode, BookID, CashierID, AuditID, PostID, MakerID, updid, updtime) values
  ('01', 'PZ' || substr('@PREV2MONTH', 3, 4) || '001', replace(substr('@FIRSTDAY_PREV2MONTH+9', 1, 10), '-', ''), '0001', '收', '系统管理员', '曹勇', '系统管理员', '系统管理员', '许娟', '0001', '@FIRSTDAY_PREV2MONTH+9 16:00'),
  ('01', 'PZ' || substr('@PREV2MONTH', 3, 4) || '002', replace(substr('@FIRSTDAY_PREV2MONTH+15', 1, 10), '-', ''), '0001', '付', '系统管理员', '曹勇', '系统管理员', '系统管理员', '许娟', '0001', '@FIRSTDAY_PREV2MONTH+15 16:00'),
  ('01', 'PZ' || substr('@PREV2MONTH', 3, 4) || '003', replace(substr('@LASTDAY_PREV2MONTH', 1, 10), '-', ''), '0001', '转', '系统管理员', null, '系统管理员', '系统管理员', '许娟', '0001', '@LASTDAY_PREV2MONTH 16:00'),
  ('01', 'PZ' || substr('@PREVMONTH', 3, 4) || '001', replace(substr('@FIRSTDAY_PREVMONTH', 1, 10), '-', ''), '0001', '收', '系统管理员', '曹勇', '系统管理员', '系统管理员', '许娟', '0001', '@FIRSTDAY_PREVMONTH 16:00'),
  ('01', 'PZ' || substr('@PREVMONTH', 3, 4) || '002', replace(substr('@FIRSTDAY_PREVMONTH+14', 1, 10), '-', ''), '0001', '付', '系统管理员', '曹勇', '系统管理员', '系统管理员', '许娟', '0001', '@FIRSTDAY_PREVMONTH+14 16:00'),
  ('01', 'PZ' || substr('@PREVMONTH', 3, 4) || '003', replace(substr('@LASTDAY_PREVMONTH', 1, 10), '-', ''), '0001', '转', null, null, '系统管理员', null, '许娟', '0001', '@LASTDAY_PREVMONTH 16:00'),
  ('01', 'PZ' || substr('@PREVMONTH', 3, 4) || '004', replace(substr('@LASTDAY_PREVMONTH', 1, 10), '-', ''), '0002', '转', null, null, null, null, '许娟', '0001', '@LASTDAY_PREVMONTH 16:00'),
  ('01', 'PZ' || substr('@THISMONTH', 3, 4) || '001', replace(substr('@FIRSTDAY_THISMONTH', 1, 10), '-', ''), '0001', '收', null, '曹勇', null, null, '许娟', '0001', '@FIRSTDAY_THISMONTH 16:00')
on conflict do nothing;
