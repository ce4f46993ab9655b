-- Numbering of the evaluations, the sign-off flows and the complaints: a prefix, the date YYMMDD
-- and a serial of four digits.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('客户初评表', 'CRM_CustEvaluateZd', 'djbh', 'CP', '', '前缀+YYMMDD+流水号', 4, '01'),
  ('客户结评表', 'CRM_CustEvaluateZd', 'djbh', 'JP', '', '前缀+YYMMDD+流水号', 4, '01'),
  ('客诉签核设置', 'CRM_SignFlow', 'FlowID', 'QH', '', '前缀+YYMMDD+流水号', 4, '01'),
  ('客户投诉', 'Crm_CustComplainZd', 'djbh', 'KS', '', '前缀+YYMMDD+流水号', 4, '01')
on conflict do nothing;

-- Categories of the scoring items, of the complaints and of the compensations.
insert into pub_BaseData (idnum, ctype, code, codename) values
  (6111, '客户评分类别设置', '01', '资信状况'),
  (6112, '客户评分类别设置', '02', '经营规模'),
  (6113, '客户评分类别设置', '03', '付款记录'),
  (6114, '客户评分类别设置', '04', '合同履约'),
  (6121, '客诉类别设置', '01', '质量问题'),
  (6122, '客诉类别设置', '02', '供货延误'),
  (6123, '客诉类别设置', '03', '服务态度'),
  (6124, '客诉类别设置', '04', '方量争议'),
  (6131, '赔付类别设置', '01', '现金赔付'),
  (6132, '赔付类别设置', '02', '货款折让'),
  (6133, '赔付类别设置', '03', '免费补货'),
  (6134, '赔付类别设置', '04', '不予赔付')
on conflict do nothing;

-- Pick lists of the complaints: contracts, departments and the two category code lists.
insert into pub_GenQueryData (djlx, compid, fld1Name, fld1Caption, fld2Name, fld2Caption, Par1Name, Par2Name, TabName, CWhere) values
  ('合同编号', '01', 'ordid', '合同编号', 'EngName', '工程名称', 'ordid', 'EngName', 'SD_Ordh', ''),
  ('部门编号', '01', 'deptid', '部门编号', 'name', '部门名称', 'deptid', 'name', 'pub_dept', 'and compid = :compid'),
  ('客诉类别设置', '01', 'code', '类别代码', 'codename', '类别名称', 'code', 'codename', 'pub_BaseData', 'and ctype = ''客诉类别设置'''),
  ('赔付类别设置', '01', 'code', '类别代码', 'codename', '类别名称', 'code', 'codename', 'pub_BaseData', 'and ctype = ''赔付类别设置''')
on conflict do nothing;
