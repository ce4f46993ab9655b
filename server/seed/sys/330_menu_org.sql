-- The organisation's base data under 基础资料. The lists of company-owned rows name :compid, which
-- the screens bind to the login company; companies, factories and strength grades list every row.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, MainSQL, OrderSQL, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (1101, '公司信息', 1100, 1, 'TfrmPubCorp', 'select * from pub_company', 'order by compid', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1102, '厂别信息设置', 1100, 2, 'TfrmPubFact', 'select * from pub_factory', 'order by factid', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1103, '部门设置', 1100, 3, 'TfrmPubDept', 'select * from pub_dept', 'and compid = :compid order by deptid', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1104, '部门设置', 1100, 4, 'TfrmPubDepartment', 'select * from pub_dept', 'and compid = :compid order by id', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1105, '地区资料维护', 1100, 5, 'TfrmPubArea', 'select * from pub_area', 'and compid = :compid order by ID', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1106, '计量单位设置', 1100, 6, 'TfrmPubUnit', 'select * from pub_unit', 'and compid = :compid order by unitid', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1107, '强度等级信息', 1100, 7, 'TfrmPubStrength', 'select * from pub_strength', 'order by strength', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1108, '岗位设置', 1100, 8, 'TfrmHRDuty', 'select * from HR_Duty', 'and compid = :compid order by gwbh', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1109, '员工资料维护', 1100, 9, 'TfrmHREmployee', '', '', 1000, '1', '1', '1', '1', '1', '1', '1'),
  (1110, '供应商管理', 1100, 10, 'TfrmScmSuppler', 'select * from scm_Supplyer', 'and compid = :compid order by vendid', 1000, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
