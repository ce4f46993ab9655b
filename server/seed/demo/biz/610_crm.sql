-- Customers with their salesmen, monthly account lines, prospects, contact persons with a few
-- relatives, and visits; two visits carry the day the databases were made, so the visit lists
-- show something on their first query.
insert into crm_customer (custid, longname, shortname, custType, empid, tel, fax, addr, contack, cmotel, crlevel, useing, factid, compid) values
  ('C0001', '华东建设工程有限公司', '华东建设', '施工方', 'S001', '021-62001001', '021-62001002', '上海市长宁路100号', '王建国', '13901000001', '优良', '1', '01', '01'),
  ('C0002', '锦城房地产开发有限公司', '锦城房地', '开发商', 'S002', '021-63002001', '', '上海市南京西路200号', '李明', '13902000002', '一般', '1', '01', '01'),
  ('C0003', '滨江新城置业有限公司', '滨江新城', '业主', 'S001', '021-64003001', '', '上海市浦东大道300号', '张伟', '13903000003', '优良', '1', '02', '01'),
  ('C0004', '城建市政工程公司', '城建市政', '施工方', 'S003', '021-65004001', '', '上海市中山北路400号', '赵强', '13904000004', '异常', '1', '03', '01'),
  ('C0005', '东方路桥集团有限公司', '东方路桥', '施工方', 'S004', '021-66005001', '', '上海市曹杨路500号', '陈刚', '13905000005', '拒绝往来', '0', '04', '01')
on conflict do nothing;

insert into crm_CustomerA (custid, yyyymm, SaleQty, SaleAmt, InvAmt, recamt, leftamt, compid) values
  ('C0001', '202609', 1250.00, 437500.00, 400000.00, 350000.00, 87500.00, '01'),
  ('C0001', '202610', 980.50, 343175.00, 343175.00, 300000.00, 43175.00, '01'),
  ('C0001', '202611', 1510.00, 528500.00, 500000.00, 420000.00, 108500.00, '01'),
  ('C0002', '202610', 620.00, 223200.00, 200000.00, 223200.00, 0.00, '01'),
  ('C0002', '202611', 745.00, 268200.00, 268200.00, 150000.00, 118200.00, '01'),
  ('C0004', '202611', 310.00, 102300.00, 0.00, 20000.00, 82300.00, '01')
on conflict do nothing;

insert into CRM_PreCust (custid, longname, shortname, custType, empid, crlevel, tel, addr, contack, cmotel, useing, compid) values
  ('P0001', '新港物流园建设指挥部', '新港物流', '业主', 'S002', '02', '021-67001001', '上海市临港大道1号', '周平', '13906000006', '1', '01'),
  ('P0002', '金桥置地有限公司', '金桥置地', '开发商', 'S003', '01', '021-67002002', '上海市金桥路2号', '吴敏', '13907000007', '1', '01'),
  ('P0003', '宏达隧道工程有限公司', '宏达隧道', '施工方', 'S001', '02', '021-67003003', '上海市沪闵路3号', '郑浩', '13908000008', '1', '01')
on conflict do nothing;

insert into CRM_Contact (CtNo, name, sex, birthday, CardNO, folk, homeold, School, Politics, belief, marriage, phone, tel, EMAIL, zipcode, addr, CustID, CustName, duty, likes, special, health, compid) values
  ('L0001', '王建国', '男', '19720315', '310105197203150011', '汉', '江苏南通', '同济大学', '党员', '无', '是', '13901000001', '021-62001001', 'wangjg@example.com', '200050', '上海市长宁路100号', 'C0001', '华东建设工程有限公司', '项目经理', '钓鱼', '结构设计', '良好', '01'),
  ('L0002', '李明', '男', '19800722', '310106198007220032', '汉', '浙江宁波', '上海大学', '民众', '无', '是', '13902000002', '021-63002001', 'liming@example.com', '200040', '上海市南京西路200号', 'C0002', '锦城房地产开发有限公司', '采购主管', '羽毛球', '', '良好', '01'),
  ('L0003', '张伟', '男', '19851108', '310115198511080053', '汉', '上海', '华东理工大学', '其他', '佛教', '否', '13903000003', '021-64003001', '', '200120', '上海市浦东大道300号', 'C0003', '滨江新城置业有限公司', '工程部经理', '旅游', '', '良好', '01'),
  ('L0004', '周平', '女', '19780204', '310230197802040024', '汉', '安徽合肥', '合肥工业大学', '党员', '无', '是', '13906000006', '021-67001001', '', '201306', '上海市临港大道1号', '', '新港物流园建设指挥部', '副总指挥', '读书', '', '良好', '01')
on conflict do nothing;

-- A relative has no key of its own: it goes in once, found again by contact, relation and name.
insert into CRM_ContactA (CtNo, Relation, Name, Sex, Birthday, Phone, School, CareerType, duty, likes, special, marriage, health)
select 'L0001', '配偶', '刘芳', '女', '19740610', '13911000011', '复旦大学', '教师', '', '烹饪', '', '是', '良好'
where not exists (select 1 from CRM_ContactA where CtNo = 'L0001' and Relation = '配偶' and Name = '刘芳');
insert into CRM_ContactA (CtNo, Relation, Name, Sex, Birthday, Phone, School, CareerType, duty, likes, special, marriage, health)
select 'L0001', '子女', '王晓', '男', '20010918', '', '上海交通大学', '学生', '', '篮球', '', '否', '良好'
where not exists (select 1 from CRM_ContactA where CtNo = 'L0001' and Relation = '子女' and Name = '王晓');
insert into CRM_ContactA (CtNo, Relation, Name, Sex, Birthday, Phone, School, CareerType, duty, likes, special, marriage, health)
select 'L0002', '配偶', '孙丽', '女', '19820301', '13912000012', '', '会计', '财务', '瑜伽', '', '是', '良好'
where not exists (select 1 from CRM_ContactA where CtNo = 'L0002' and Relation = '配偶' and Name = '孙丽');

insert into CRM_VisitList (idno, factid, empid, ddate, visType, VisMan, TelNo, visTime, cmpName, custid, ordid, engName, AccAmt, AccMonth, visRem, thjz, remark, compid) values
  (1, '01', 'S001', '20261105', '收款客户', '王建国', '13901000001', '09:30', '华东建设工程有限公司', 'C0001', '', '长宁商务楼', 87500.00, '2个月', '确认十月货款本月底付清', '同行报价低5元/方', '', '01'),
  (2, '01', 'S002', '20261118', '收款客户', '李明', '13902000002', '14:00', '锦城房地产开发有限公司', 'C0002', '', '锦城花园二期', 118200.00, '1个月', '催收十一月货款', '', '', '01'),
  (3, '02', 'S001', '20261201', '待签客户', '张伟', '13903000003', '10:00', '滨江新城置业有限公司', 'C0003', '', '滨江新城三期', 0.00, '', '洽谈三期供货合同', '两家同行在谈', '下周再访', '01'),
  (4, '01', 'S002', '20261120', '待签客户', '周平', '13906000006', '15:30', '新港物流园建设指挥部', 'P0001', '', '物流园一期', 0.00, '', '介绍公司产能和运距', '', '', '01'),
  (5, '03', 'S003', '20261203', '待签客户', '吴敏', '13907000007', '11:00', '金桥置地有限公司', 'P0002', '', '金桥商业中心', 0.00, '', '对方要求提供配合比资料', '', '', '01')
on conflict do nothing;

insert into CRM_VisitList (idno, factid, empid, ddate, visType, VisMan, TelNo, visTime, cmpName, custid, ordid, engName, AccAmt, AccMonth, visRem, compid) values
  (6, '01', 'S001', replace(left(cast(getdate() as varchar(30)), 10), '-', ''), '收款客户', '王建国', '13901000001', '10:30', '华东建设工程有限公司', 'C0001', '', '长宁商务楼', 108500.00, '1个月', '对账十一月方量', '01'),
  (7, '01', 'S001', replace(left(cast(getdate() as varchar(30)), 10), '-', ''), '待签客户', '郑浩', '13908000008', '16:00', '宏达隧道工程有限公司', 'P0003', '', '沪闵路隧道', 0.00, '', '初次拜访，留下报价单', '01')
on conflict do nothing;
