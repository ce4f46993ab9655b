-- The numbering rule of the fuel sheets (factory, prefix, date, three digits).
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('加油单录入', 'Vf_YhglZd', 'JYDH', 'JY', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;

-- The code lists of the fuel types and the refuellers of pub_BaseData.
insert into pub_GenQueryData (djlx, compid, fld1Name, fld1Caption, fld2Name, fld2Caption, Par1Name, Par2Name, TabName, CWhere) values
  ('油品编码', '01', 'code', '油品编码', 'codename', '油品名称', 'code', 'codename', 'pub_BaseData', 'and ctype = ''油品编码'''),
  ('加油工编码', '01', 'code', '工人编号', 'codename', '工人名称', 'code', 'codename', 'pub_BaseData', 'and ctype = ''加油工编码''')
on conflict do nothing;
