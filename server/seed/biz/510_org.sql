-- Supplier numbers: factory code, G and a four-digit serial (01G0001, ...).
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('供应商管理', 'scm_Supplyer', 'vendid', 'G', '', '厂别+前缀+流水号', 4, '01')
on conflict do nothing;

-- Job-post categories: the code list 岗位分类 of pub_BaseData.
insert into pub_GenQueryData (djlx, compid, fld1Name, fld1Caption, fld2Name, fld2Caption, Par1Name, Par2Name, TabName, CWhere) values
  ('岗位分类设置', '01', 'code', '分类编号', 'codename', '编号名称', 'code', 'codename', 'pub_BaseData', 'and ctype = ''岗位分类''')
on conflict do nothing;
