-- The numbering rules of repair requests, the two kinds of repair order and work cards (factory,
-- prefix, date, three digits), and the code lists of the repair screens.
insert into SYS_MaxNo (frmcaption, tbname, fldname, prefix, suffix, idformat, lshlen, compid) values
  ('设备报修单', 'Vf_SbbxZd', 'bxdh', 'BX', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('厂务维修', 'Vf_SbwxZd', 'wxdh', 'CW', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('工务维修', 'Vf_SbwxZd', 'wxdh', 'GW', '', '厂别+前缀+YYMMDD+流水号', 3, '01'),
  ('工时卡', 'Vf_WorkCardZd', 'gkbh', 'GK', '', '厂别+前缀+YYMMDD+流水号', 3, '01')
on conflict do nothing;

insert into pub_BaseData (ctype, code, codename, compid, idnum)
select k.ctype, k.code, k.codename, '01', (select coalesce(max(idnum), 0) from pub_BaseData) + k.n
from (select '设备维修状态设置' as ctype, '01' as code, '待修' as codename, 1 as n
      union all select '设备维修状态设置', '02', '维修中', 2
      union all select '设备维修状态设置', '03', '已修复', 3
      union all select '维修紧急程度设置', '01', '一般', 4
      union all select '维修紧急程度设置', '02', '紧急', 5
      union all select '维修紧急程度设置', '03', '特急', 6
      union all select '维修进度设置', '01', '未开始', 7
      union all select '维修进度设置', '02', '维修中', 8
      union all select '维修进度设置', '03', '待料', 9
      union all select '维修进度设置', '04', '已完工', 10
      union all select '转单类型', '1', '厂务维修', 11
      union all select '转单类型', '2', '工务维修', 12
      union all select '转单类型', '3', '外部维修', 13) k
where not exists (select 1 from pub_BaseData b where b.ctype = k.ctype and b.code = k.code);
