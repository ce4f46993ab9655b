-- Asset code lists: the numbering formats of the plants' rules and the depreciation methods.
insert into pub_BaseData (idnum, ctype, code, codename) values
  (54101, '资产编号格式', '1', '厂别+大类+中类+流水号'),
  (54102, '资产编号格式', '2', '大类+中类+流水号'),
  (54103, '资产编号格式', '3', '厂别+流水号'),
  (54111, '资产折旧方法设置', '1', '平均年限法'),
  (54112, '资产折旧方法设置', '2', '工作量法'),
  (54113, '资产折旧方法设置', '3', '双倍余额递减法'),
  (54114, '资产折旧方法设置', '4', '年数总和法')
on conflict do nothing;
-- The pick list of the login company's fixed assets in use.
insert into pub_GenQueryData (djlx, compid, fld1Name, fld1Caption, fld2Name, fld2Caption, Par1Name, Par2Name, TabName, CWhere) values
  ('选择资产编号', '01', 'facode', '资产编号', 'faname', '资产名称', 'facode', 'faname', 'Am_Card',
   'and compid = :compid and DeleteFlag = ''0'' and isList = ''0''')
on conflict do nothing;
