-- Numbering rule of the demonstration: material codes WL00001, WL00002, ...
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('物料资料', 'Dm_Material', 'matid', 'WL', '', '前缀+流水号', 5, '01')
on conflict do nothing;
