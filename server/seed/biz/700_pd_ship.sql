-- Numbering of the task sheets: PH + the delivery date YYMMDD + a serial of three digits
-- (PH251216001), within the 12 characters the confirmations keep and above the 99 sheets a busy
-- group day passes.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('生产任务单', 'pd_shiph', 'shipid', 'PH', '', '前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;
