-- The numbering rules of asset transfers and stock-takes (plant, prefix, date, three digits).
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('资产调拨', 'Am_TransferZd', 'djbh', 'ZD', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('资产盘点', 'Am_CheckZd', 'djbh', 'ZP', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;

-- The pick list of the login company's asset stock-takes.
insert into pub_GenQueryData (djlx, compid, fld1Name, fld1Caption, fld2Name, fld2Caption, Par1Name, Par2Name, TabName, CWhere) values
  ('资产盘点单', '01', 'djbh', '盘点单号', 'pdrq', '盘点日期', 'djbh', 'pdrq', 'Am_CheckZd',
   'and compid = :compid')
on conflict do nothing;

-- The asset code lists the cards and their documents name, and the audit results.
insert into pub_BaseData (ctype, code, codename, idnum)
select k.ctype, k.code, k.codename, (select coalesce(max(idnum), 0) from pub_BaseData) + k.n
from (select '资产使用状态设置' as ctype, '1' as code, '在用' as codename, 1 as n
      union all select '资产使用状态设置', '2', '闲置', 2
      union all select '资产使用状态设置', '3', '维修', 3
      union all select '资产变动方式设置', '1', '购入', 4
      union all select '资产变动方式设置', '2', '自建', 5
      union all select '资产变动方式设置', '3', '调入', 6
      union all select '资产变动方式设置', '4', '盘盈', 7
      union all select '审核结果', '0', '未审核', 8
      union all select '审核结果', '1', '已审核', 9) k
where not exists (select 1 from pub_BaseData b where b.ctype = k.ctype and b.code = k.code);
