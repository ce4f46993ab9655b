-- Finance code lists: the voucher categories (凭证模式) of the voucher words and the categories
-- (摘要类别) of the standard voucher texts; the four voucher words of the first company.
insert into pub_BaseData (idnum, ctype, code, codename) values
  (90001, '凭证模式', '1', '通用记账凭证'),
  (90002, '凭证模式', '2', '收款凭证'),
  (90003, '凭证模式', '3', '付款凭证'),
  (90004, '凭证模式', '4', '转账凭证'),
  (90011, '摘要类别', '01', '收款'),
  (90012, '摘要类别', '02', '付款'),
  (90013, '摘要类别', '03', '转账'),
  (90014, '摘要类别', '04', '其他')
on conflict do nothing;

insert into FI_VoucherNumber (compid, VID, VDesc, VCode, VMode, State) values
  ('01', '1', '记账凭证', '记', '1', '启用'),
  ('01', '2', '收款凭证', '收', '2', '启用'),
  ('01', '3', '付款凭证', '付', '3', '启用'),
  ('01', '4', '转账凭证', '转', '4', '启用')
on conflict do nothing;
