-- Configured pick lists of the first company whose sources the screens name.
insert into pub_GenQueryData (djlx, compid, fld1Name, fld1Caption, fld2Name, fld2Caption, Par1Name, Par2Name, TabName, CWhere) values
  ('员工编号', '01', 'empid', '员工编号', 'empname', '员工姓名', 'empid', 'empname', 'hr_employee', 'and compid = :compid and onoff = ''1'''),
  ('客户编号', '01', 'custid', '客户编号', 'longname', '客户名称', 'custid', 'longname', 'CRM_Customer', ''),
  ('原材资料', '01', 'matid', '原材料编码', 'matname', '原材料名称', 'matid', 'matname', 'MM_Material', ''),
  ('预警项目类别', '01', 'lbbm', '类别编码', 'lbmc', '类别名称', 'lbbm', 'lbmc', 'Wn_Yjxmlb', '')
on conflict do nothing;
