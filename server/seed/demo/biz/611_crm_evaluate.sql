-- Scoring items of both classes with their options, an audited initial evaluation and a final
-- evaluation still open, a sign-off flow of three steps with notified persons, and two complaints
-- of the day the databases were made with their sign-off lines and a Word attachment.
insert into CRM_EvaluateZd (IDNO, IdClass, IDDesc, IDType, IDMark, compid) values
  (0, '初评', '注册资本及资信证明', '01', 30, '01'),
  (1, '初评', '近三年承建工程规模', '02', 40, '01'),
  (2, '初评', '以往付款记录', '03', 30, '01'),
  (3, '结评', '合同期内按期付款', '03', 50, '01'),
  (4, '结评', '合同履约及签证配合', '04', 50, '01')
on conflict do nothing;

insert into CRM_EvaluateMx (sidno, IDNO, SIDDesc, SMark) values
  (1, 0, '注册资本五千万以上，资信良好', 30),
  (2, 0, '注册资本一千万至五千万', 15),
  (3, 0, '注册资本一千万以下', 5),
  (4, 1, '年承建十万方以上', 40),
  (5, 1, '年承建五万至十万方', 25),
  (6, 1, '年承建五万方以下', 10),
  (7, 2, '无拖欠记录', 30),
  (8, 2, '偶有拖欠，已结清', 15),
  (9, 2, '有未结清欠款', 0),
  (10, 3, '全部按期付款', 50),
  (11, 3, '延期一个月以内', 30),
  (12, 3, '延期超过一个月', 10),
  (13, 4, '履约良好，签证及时', 50),
  (14, 4, '基本履约', 30),
  (15, 4, '多次违约', 0)
on conflict do nothing;

insert into CRM_CustEvaluateZd (djbh, ddate, custID, cType, Credit, Remark, OrderID, EngName, shjg, compid, updID) values
  ('CP2611010001', '20261101', 'C0001', '1', '01', '老客户，资信良好', '', '', '1', '01', '0001'),
  ('JP2612010001', '20261201', 'C0002', '2', '02', '二期付款略有延迟', 'HT0002', '临港大道改造', '0', '01', '0001')
on conflict do nothing;

insert into CRM_CustEvaluateMx (djbh, IDNO, IDType, IDDesc, idmark, idresult, IdScore) values
  ('CP2611010001', 0, '01', '注册资本及资信证明', 30, 1, 30),
  ('CP2611010001', 1, '02', '近三年承建工程规模', 40, 5, 25),
  ('CP2611010001', 2, '03', '以往付款记录', 30, 7, 30),
  ('JP2612010001', 3, '03', '合同期内按期付款', 50, 11, 30),
  ('JP2612010001', 4, '04', '合同履约及签证配合', 50, null, null)
on conflict do nothing;

insert into CRM_SignFlow (FlowID, FlowName, bdate, edate, Remark, compid, updid) values
  ('QH2610010001', '一般客诉签核流程', '20261001', '20271231', '业务员受理，销售部经理审核，总经理核准', '01', '0001')
on conflict do nothing;

insert into CRM_SignFlowMx (FlowID, itemid, EmpID, EmpID2) values
  ('QH2610010001', 1, 'S001', 'S002'),
  ('QH2610010001', 2, 'S003', 'S004'),
  ('QH2610010001', 3, 'E001', 'E002')
on conflict do nothing;

insert into CRM_SignFlowMxA (FlowID, itemid, ItemIDA, EmpID) values
  ('QH2610010001', 1, 1, 'T001'),
  ('QH2610010001', 2, 1, 'T001'),
  ('QH2610010001', 2, 2, 'D001'),
  ('QH2610010001', 3, 1, 'S001'),
  ('QH2610010001', 3, 2, 'S003')
on conflict do nothing;

insert into Crm_CustComplainZd (djbh, recDate, factid, custid, ordid, SalesMan, mainUnit, shipdate, linkman, linkTel,
  recType, recMoney, PayType, PayMoney, CloseDate, CloseMan, Closed, DelayDays, ComplainDesc, compid, updID) values
  ('KS2612010001', replace(left(cast(getdate() as varchar(30)), 10), '-', ''), '01', 'C0001', 'HT0001', 'S001', '04',
   '20261128', '王建国', '13901000001', '01', 20000, '02', 12000, '', '', '0', 0,
   '3#楼二层楼板浇筑后出现表面裂缝，要求检测并赔付', '01', '0001'),
  ('KS2612020001', replace(left(cast(getdate() as varchar(30)), 10), '-', ''), '01', 'C0002', 'HT0002', 'S002', '03',
   '20261130', '李明', '13902000002', '02', 5000, '04', 0, replace(left(cast(getdate() as varchar(30)), 10), '-', ''),
   'S002', '1', 2, '车辆晚到两小时，影响承台浇筑', '01', '0001')
on conflict do nothing;

insert into CRM_CustCompSign (djbh, itemid, SignMan, sTime, sRemark) values
  ('KS2612010001', 1, '0001', getdate(), '已安排试验室现场取芯检测'),
  ('KS2612010001', 2, '0001', getdate(), '检测结果强度合格，裂缝属养护问题，同意货款折让一万二千元'),
  ('KS2612020001', 1, '0001', getdate(), '调度已说明原因，客户接受，不予赔付')
on conflict do nothing;

-- The attachment is a web page saved as a Word document, which the word processors open as such.
insert into CRM_CustComplainMx (djbh, itemid, fjName, fjDesc, fja) values
  ('KS2612010001', 1, '裂缝检测报告.doc', '试验室现场取芯检测报告',
   cast('<html><head><meta charset="utf-8"><title>裂缝检测报告</title></head><body><h1>裂缝检测报告</h1><p>工程：滨江花园二期 3#楼二层楼板</p><p>取芯三组，强度均达到设计等级 C30，裂缝为早期养护不足所致。</p></body></html>' as @BLOB))
on conflict do nothing;
