-- The group's company, its departments and people, units, grades, areas, job posts and suppliers.
insert into pub_company (compid, shortname, longname, addr, invaddr, tel, fax, contack, cmotel, director, uninum, taxrad, useing) values
  ('01', '宏远集团', '宏远混凝土集团有限公司', '城南路 88 号', '城南路 88 号', '0571-80000001', '0571-80000009',
   '许娟', '0571-80000011', '周国平', '330100000000001', 0.03, '1')
on conflict do nothing;

insert into pub_dept (compid, deptid, name) values
  ('01', '01', '办公室'),
  ('01', '02', '销售部'),
  ('01', '03', '生产调度部'),
  ('01', '04', '试验室'),
  ('01', '05', '车队')
on conflict do nothing;

-- The administrator 0001 is an employee too (of the laboratory, where torva-db init puts its user), so
-- what it makes shows its name wherever a maker is looked up among the employees.
insert into hr_employee (compid, empid, empname, begdate, sex, deptid, factid, driver, onoff, isUser, isSaler, vfman, testMan, tel) values
  ('01', '0001', '系统管理员', '2009-01-05 00:00:00', '男', '04', '01', '0', '1', '1', '0', '0', '1', ''),
  ('01', 'D001', '王建国', '2012-03-01 00:00:00', '男', '05', '01', '1', '1', '0', '0', '0', '0', '13900000001'),
  ('01', 'D002', '李明', '2013-05-10 00:00:00', '男', '05', '01', '1', '1', '0', '0', '0', '0', '13900000002'),
  ('01', 'D003', '张伟', '2014-07-01 00:00:00', '男', '05', '01', '1', '1', '0', '0', '0', '0', '13900000003'),
  ('01', 'D004', '刘洋', '2015-02-16 00:00:00', '男', '05', '01', '1', '1', '0', '0', '0', '0', '13900000004'),
  ('01', 'D005', '陈刚', '2016-09-01 00:00:00', '男', '05', '01', '1', '1', '0', '0', '0', '0', '13900000005'),
  ('01', 'D006', '杨勇', '2018-04-01 00:00:00', '男', '05', '01', '1', '1', '0', '0', '0', '0', '13900000006'),
  ('01', 'S001', '赵丽', '2011-08-01 00:00:00', '女', '02', '01', '0', '1', '1', '1', '0', '0', '13900000011'),
  ('01', 'S002', '孙强', '2012-10-08 00:00:00', '男', '02', '01', '0', '1', '1', '1', '0', '0', '13900000012'),
  ('01', 'S003', '周敏', '2015-03-02 00:00:00', '女', '02', '01', '0', '1', '1', '1', '0', '0', '13900000013'),
  ('01', 'S004', '吴磊', '2017-06-12 00:00:00', '男', '02', '01', '0', '1', '1', '1', '0', '0', '13900000014'),
  ('01', 'T001', '郑芳', '2010-09-01 00:00:00', '女', '04', '01', '0', '1', '1', '0', '0', '1', '13900000021'),
  ('01', 'T002', '冯涛', '2014-04-01 00:00:00', '男', '04', '01', '0', '1', '1', '0', '0', '1', '13900000022'),
  ('01', 'T003', '何静', '2019-07-15 00:00:00', '女', '04', '01', '0', '1', '1', '0', '0', '1', '13900000023'),
  ('01', 'E001', '许娟', '2009-05-04 00:00:00', '女', '01', '01', '0', '1', '1', '0', '0', '0', '13900000031'),
  ('01', 'E002', '韩梅', '2013-11-01 00:00:00', '女', '01', '01', '0', '1', '1', '0', '0', '0', '13900000032'),
  ('01', 'E003', '曹勇', '2016-02-22 00:00:00', '男', '01', '01', '0', '1', '0', '0', '1', '0', '13900000033')
on conflict do nothing;

insert into pub_unit (compid, unitid, uname, remark) values
  ('01', 'T', '吨', ''),
  ('01', 'M3', '立方米', '混凝土方量'),
  ('01', 'KG', '千克', ''),
  ('01', 'BAG', '袋', ''),
  ('01', 'PCS', '个', ''),
  ('01', 'L', '升', '油料')
on conflict do nothing;

insert into pub_strength (strength, memo) values
  ('C15', '垫层'), ('C20', ''), ('C25', ''), ('C30', ''), ('C35', ''), ('C40', ''), ('C45', ''), ('C50', '高强')
on conflict do nothing;

-- Areas: the city with two districts, and outside the city.
insert into pub_area (compid, areaid, areaname)
select '01', '01', '市区' where not exists (select 1 from pub_area where compid = '01' and areaid = '01');
insert into pub_area (compid, areaid, areaname)
select '01', '02', '外埠' where not exists (select 1 from pub_area where compid = '01' and areaid = '02');
insert into pub_area (PID, compid, areaid, areaname)
select a.ID, '01', '0101', '城东区' from pub_area a
where a.compid = '01' and a.areaid = '01' and not exists (select 1 from pub_area where compid = '01' and areaid = '0101');
insert into pub_area (PID, compid, areaid, areaname)
select a.ID, '01', '0102', '城西区' from pub_area a
where a.compid = '01' and a.areaid = '01' and not exists (select 1 from pub_area where compid = '01' and areaid = '0102');

-- Job-post categories (the code list 岗位分类); idnum in this file's range.
insert into pub_BaseData (idnum, ctype, code, codename, compid) values
  (51001, '岗位分类', '01', '管理岗位', '01'),
  (51002, '岗位分类', '02', '技术岗位', '01'),
  (51003, '岗位分类', '03', '生产岗位', '01')
on conflict do nothing;

insert into HR_Duty (compid, gwbh, gwmc, gwlb, sfsy, bzxx) values
  ('01', '01', '经理', '01', '1', ''),
  ('01', '02', '业务员', '01', '1', ''),
  ('01', '03', '试验员', '02', '1', ''),
  ('01', '04', '调度员', '03', '1', ''),
  ('01', '05', '驾驶员', '03', '1', '')
on conflict do nothing;

insert into scm_Supplyer (compid, vendid, shortname, longname, vendType, addr, director, Tel, useing, isTran) values
  ('01', '01G0001', '青山水泥', '青山水泥有限公司', '原料', '青山镇工业区', '钱永福', '0571-81000001', '1', '0'),
  ('01', '01G0002', '河口砂石', '河口砂石经营部', '原料', '河口码头', '孙大海', '0571-81000002', '1', '1'),
  ('01', '01G0003', '长兴外加剂', '长兴外加剂有限公司', '原料', '长兴路 15 号', '沈建', '0571-81000003', '1', '0'),
  ('01', '01G0004', '联华五金', '联华五金机电商行', '物料', '建设路 7 号', '黄文', '0571-81000004', '1', '0'),
  ('01', '01G0005', '通达汽修', '通达汽车修理厂', '外修厂商', '北环路 99 号', '朱立新', '0571-81000005', '1', '0'),
  ('01', '01G0006', '城北加油站', '城北加油站', '供油厂商', '北环路 120 号', '郭平', '0571-81000006', '1', '0'),
  ('01', '01G0007', '顺风轮胎', '顺风轮胎经销部', '轮胎厂商', '西郊路 3 号', '罗斌', '0571-81000007', '1', '0')
on conflict do nothing;
