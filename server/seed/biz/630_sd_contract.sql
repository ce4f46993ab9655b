-- Numbering of the contracts: HT (signed) and XM (cash) + the contract date YYMMDD + a serial of
-- four digits, twelve characters in all. The confirmation screen has no rule: a contract added
-- there is numbered by hand.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('签约合同管理', 'SD_Ordh', 'ordid', 'HT', '', '前缀+YYMMDD+流水号', 4, '01'),
  ('现买单合同', 'SD_Ordh', 'ordid', 'XM', '', '前缀+YYMMDD+流水号', 4, '01')
on conflict do nothing;
