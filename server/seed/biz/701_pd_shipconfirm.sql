-- Numbering of the shortage/overage adjustment sheets: ZY + the delivery date YYMMDD + a serial of
-- three digits (ZY251216001), and the pump types of the pump confirmation.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('销货折溢', 'pd_shiph', 'shipid', 'ZY', '', '前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
insert into pub_PondType (ID, PondCode, PondName) values
  (1, '01', '汽车泵'), (2, '02', '地泵'), (3, '03', '车载泵')
on conflict do nothing;
