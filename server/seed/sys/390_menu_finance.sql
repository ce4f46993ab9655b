-- The finance code lists under 财务管理. One voucher screen serves the four voucher entries by
-- their menu text; the lists name :compid, bound to the login company.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (9001, '会计科目', 9000, 1, 'TfrmFIAccountItems', '', '', 9000, '1', '1', '1', '1', '1', '1', '1'),
  (9002, '核算项目', 9000, 2, 'TfrmFICheckItem', 'select * from FI_CheckItemCls', 'and compid = :compid order by clsID', 9000, '1', '1', '1', '1', '1', '1', '1'),
  (9003, '凭证字号', 9000, 3, 'TfrmFIVoucherNumber', 'select * from FI_VoucherNumber', 'and compid = :compid order by VID', 9000, '1', '1', '1', '1', '1', '1', '1'),
  (9004, '常用摘要', 9000, 4, 'TfrmFIUsuallyDocket', 'select * from FI_UsuallyDocket', 'and compid = :compid order by code', 9000, '1', '1', '1', '1', '1', '1', '1'),
  (9005, '凭证录入', 9000, 5, 'TfrmFIvoucher', 'select * from FI_Voucher', 'and compid = :compid order by VoucherNo', 9000, '1', '1', '1', '1', '1', '1', '1'),
  (9006, '凭证查询', 9000, 6, 'TfrmFIvoucher', 'select * from FI_Voucher', 'and compid = :compid order by VoucherNo', 9000, '1', '1', '1', '1', '1', '1', '1'),
  (9007, '凭证检查', 9000, 7, 'TfrmFIvoucher', 'select * from FI_Voucher', 'and compid = :compid order by VoucherNo', 9000, '1', '1', '1', '1', '1', '1', '1'),
  (9008, '凭证过账', 9000, 8, 'TfrmFIvoucher', 'select * from FI_Voucher', 'and compid = :compid order by VoucherNo', 9000, '1', '1', '1', '1', '1', '1', '1'),
  (9009, '起初', 9000, 9, 'TfrmFIActStart', '', '', 9000, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
