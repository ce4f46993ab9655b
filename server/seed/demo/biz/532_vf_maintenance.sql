-- Demonstration outside repair, work cards and maintenance: the works order of C03 passed on to
-- an outside repairer with its labour and parts costs; the work card of the brake repair of C01,
-- assessed; two maintenance groups; and this month's plan of factory 01 with its executions.
insert into Vf_SbwwZd (wxdh, wxrq, wcrq, bxjzrq, cxcs, bxgs, wxlx, wxsm, ygje, sjje, dzje, jaf, bxdh, bxrq, factid,
  sbbm, sjgh, sblx, gzss, ssfl, xslc, qxsm, jxsm, wxzg, jjcd, dqzt, compid, updid, updtime) values
  ('01WW261215001', '2026-12-15 00:00:00', '2026-12-17 00:00:00', '2027-06-17 00:00:00', '01G0005', null, '02',
   '减速机送通达汽修拆解大修', 3000, 2860, 2800, '0', '01BX261214001', '2026-12-14 00:00:00', '01', 'C03', 'D003',
   '1', 1850, 8120, 64010, '搅拌罐转动异响', '减速机轴承缺油', 'E003', '01', '01', '01', '0001',
   '2026-12-15 16:00:00')
on conflict do nothing;
update Vf_SbwxZd set cwzdlx = '3', cwzdbh = '01WW261215001', zdsj = '2026-12-15 16:00:00'
where wxdh = '01GW261214001' and coalesce(cwzdbh, '') = '';
insert into Vf_SbwwGsMx (wxdh, itemid, wxxm, bzgs, wxgs, wxrs, wxfy, ysry, bzxx) values
  ('01WW261215001', 1, 'X004', 6, 8, 2, 1200, 'E001', '拆解并大修减速机')
on conflict do nothing;
insert into Vf_SbwwYlMx (wxdh, itemid, matid, matname, matspc, wxxm, sysl, unitid, matfy, bxrq, ysry, bzxx) values
  ('01WW261215001', 1, 'ZC-32216', '减速机轴承', '32216', 'X004', 2, 'PCS', 1460, '2027-06-17 00:00:00', 'E001', null),
  ('01WW261215001', 2, 'YP01003', '齿轮油', '85W-90', 'X004', 10, 'L', 200, null, 'E001', '换油')
on conflict do nothing;

insert into Vf_WorkCardZd (gkbh, ygbh, pgrq, gzrq, pzry, spry, bzxx, compid, updid, updtime) values
  ('01GK261211001', 'E003', '2026-12-11 00:00:00', '2026-12-10 00:00:00', 'E001', 'E002', '刹车系统检修', '01',
   '0001', '2026-12-11 09:30:00')
on conflict do nothing;
insert into Vf_WorkCardMx (gkbh, itemid, wxdh, sbbm, wxxm, bzgs, gzzy, zcdg, dlsj, zczt, zcgz, jbzt, jbgz, tjzt, tjgz,
  pgry, pgjg, pgnr) values
  ('01GK261211001', 1, '01CW261210001', 'C01', 'X003', 3, '更换左前刹车片', 0, 0, 0.5, 3, 0, 0, 0, 0, 'E001', '1',
   '工时合理'),
  ('01GK261211001', 2, '01CW261210001', 'C01', 'X002', 2, '检查并紧固左前轮', 0, 0.5, 0, 1, 0, 0.5, 0, 0, 'E001',
   '0', '加班工时偏多')
on conflict do nothing;
update Vf_SbwxGsMx set gskbh = '01GK261211001' where wxdh = '01CW261210001' and coalesce(gskbh, '') = '';

insert into Vf_FixGroupZd (code, cdesc, BYFlag, FixFlag, compid, updid, updtime) values
  ('G01', '一级保养：机油及滤芯', '1', '0', '01', '0001', '2026-12-01 08:00:00'),
  ('G02', '底盘润滑保养', '1', '0', '01', '0001', '2026-12-01 08:00:00')
on conflict do nothing;
insert into VF_FixGroupXmMx (code, wxxm, bzxx, updid, updtime) values
  ('G01', 'X001', '每月两次', '0001', '2026-12-01 08:00:00'),
  ('G02', 'X002', '检查轮胎并润滑底盘', '0001', '2026-12-01 08:00:00')
on conflict do nothing;
insert into VF_FixGroupMatMx (code, wxxm, matid, qty, unitid, updid, updtime)
select m.code, m.wxxm, m.matid, m.qty, m.unitid, '0001', '2026-12-01 08:00:00'
from (select 'G01' as code, 'X001' as wxxm, 'PJ01001' as matid, 1 as qty, 'PCS' as unitid
      union all select 'G01', 'X001', 'YP01004', 18, 'L'
      union all select 'G02', 'X002', 'YP01005', 2, 'L') m
where not exists (select 1 from VF_FixGroupMatMx x where x.code = m.code and x.matid = m.matid);

insert into Vf_SbYbby (compid, factid, yymm, sbbm, N05, N08, N12, N20, code, updid, updtime)
select '01', '01', substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 1, 6), p.sbbm, p.n05,
  p.n08, p.n12, p.n20, p.code, '0001', getdate()
from (select 'C01' as sbbm, '1' as n05, '0' as n08, '0' as n12, '1' as n20, 'G01' as code
      union all select 'C02', '0', '0', '1', '0', 'G01'
      union all select 'B01', '0', '1', '0', '0', 'G02') p
where 1 = 1
on conflict do nothing;
insert into Vf_SbYbbyZx (compid, factid, yymm, sbbm, N05, N08, N12, N20, updid, updtime)
select '01', '01', substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 1, 6), p.sbbm, p.n05,
  p.n08, p.n12, p.n20, '0001', getdate()
from (select 'C01' as sbbm, '1' as n05, '0' as n08, '0' as n12, '0' as n20
      union all select 'C02', '0', '0', '0', '0'
      union all select 'B01', '0', '1', '0', '0') p
where 1 = 1
on conflict do nothing;
