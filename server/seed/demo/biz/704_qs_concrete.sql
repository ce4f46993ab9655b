-- A specimen group for each demonstration task sheet of the day the demo was built (loaded after
-- all the demo's sheets), each with a 28-day cube test on 150 mm cubes and an S8 impermeability
-- test with a two-line log. The cube loads are those of a plant whose concrete passes: five sets
-- for each grade, a sheet taking the set of its number's last two digits modulo 5, each set's
-- figures as the load rule of the cube test screen works them out (mean load, strength, converted
-- strength, percentage of the grade). The C30 groups of 滨江花园二期 thus average 37.0 MPa with a
-- least of 35.5, above 1.15 and 0.95 times the grade, as a certificate of fewer than ten groups
-- needs.
insert into QS_HNTQYJL (DemoNo, FACTID, QYRQ, QYSJ, PHRQ, RWDBH, GCMC, WTDW, GCBW, PHBBH, QDDJ, TLD, CHSL, SKBH, SKZS,
  SKCC, JBJ, CH, SKZZ, QYRY, USR, CHK_MAN, compid)
select 'QY' || s.factid || s.shipid, s.factid, '@TODAY', '@TODAY', '@TODAY', s.shipid, s.engname, c.longname, s.workpart, s.formulaid,
  s.stgid, s.slump, s.preQty, 'SK' || s.factid || s.shipid, '3', '150*150*150', '1,2,3', 'A001', 'T001', 'T001', 'T002', 'T003', s.compid
from pd_shiph s left join crm_customer c on c.custid = s.custid
where s.shipdate = replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', '')
  and not exists (select 1 from QS_HNTQYJL q where q.DemoNo = 'QY' || s.factid || s.shipid);

insert into QS_KYSY (BGBH, FACTID, SYRQ, QYRQ, LQ, DemoNO, RWDBH, GCMC, WTDW, GCBW, QDDJ, SKBH, PHBBH, SKCC, HZ1, HZ2, HZ3,
  PJHZ, QDDBZ, ZHBZQD, DDSJQD, QDJL, JCFF, YPCQ, YPCH, JYSB, JCR, USR, shry, compid)
select 'KY' || substr(q.DemoNo, 3), q.FACTID, '@TODAY', q.QYRQ, '28', q.DemoNo, q.RWDBH, q.GCMC, q.WTDW, q.GCBW, q.QDDJ, q.SKBH,
  q.PHBBH, q.SKCC, l.HZ1, l.HZ2, l.HZ3, l.PJHZ, l.QD, l.QD, l.DDSJQD, '合格',
  'GB/50081-2002', '完好', '破型', 'YA-2000', 'T001', 'T002', 'T003', q.compid
from QS_HNTQYJL q
join (
  select 'C25' as QDDJ, 0 as n, 700 as HZ1, 715 as HZ2, 730 as HZ3, '715' as PJHZ, '31.8' as QD, '127' as DDSJQD
  union all select 'C25', 1, 680, 695, 705, '693', '30.8', '123'
  union all select 'C25', 2, 720, 735, 745, '733', '32.6', '130'
  union all select 'C25', 3, 690, 700, 720, '703', '31.3', '125'
  union all select 'C25', 4, 705, 720, 730, '718', '31.9', '128'
  union all select 'C30', 0, 830, 845, 860, '845', '37.6', '125'
  union all select 'C30', 1, 800, 820, 835, '818', '36.4', '121'
  union all select 'C30', 2, 860, 875, 885, '873', '38.8', '129'
  union all select 'C30', 3, 780, 800, 815, '798', '35.5', '118'
  union all select 'C30', 4, 840, 850, 870, '853', '37.9', '126'
  union all select 'C35', 0, 950, 965, 985, '967', '43.0', '123'
  union all select 'C35', 1, 925, 940, 955, '940', '41.8', '119'
  union all select 'C35', 2, 975, 990, 1005, '990', '44.0', '126'
  union all select 'C35', 3, 905, 925, 940, '923', '41.0', '117'
  union all select 'C35', 4, 960, 970, 990, '973', '43.3', '124'
  union all select 'C40', 0, 1070, 1085, 1100, '1085', '48.2', '121'
  union all select 'C40', 1, 1045, 1060, 1080, '1062', '47.2', '118'
  union all select 'C40', 2, 1095, 1110, 1120, '1108', '49.3', '123'
  union all select 'C40', 3, 1030, 1050, 1070, '1050', '46.7', '117'
  union all select 'C40', 4, 1080, 1095, 1110, '1095', '48.7', '122'
) l on l.QDDJ = q.QDDJ and l.n = cast(substr(q.RWDBH, length(q.RWDBH) - 1, 2) as integer) % 5
where q.DemoNo like 'QY%' and q.RWDBH is not null
  and not exists (select 1 from QS_KYSY k where k.BGBH = 'KY' || substr(q.DemoNo, 3));

insert into QS_KSSY (BGBH, FACTID, QYRQ, JYRQ, CXRQ, LQ, DemoNO, RWDBH, GCMC, WTDW, GCBW, QDDJ, SKBH, PHBBH, KSBH, JYYJ,
  JYSB, JL, JYR, USR, CHK_MAN, compid)
select 'KS' || substr(q.DemoNo, 3), q.FACTID, q.QYRQ, '@TODAY', q.QYRQ, '28', q.DemoNo, q.RWDBH, q.GCMC, q.WTDW, q.GCBW, q.QDDJ,
  q.SKBH, q.PHBBH, 'S8', 'GB/T 50082-2009', 'HS-40', '符合S8抗渗要求', 'T001', 'T002', 'T003', q.compid
from QS_HNTQYJL q
where q.DemoNo like 'QY%' and q.RWDBH is not null
  and not exists (select 1 from QS_KSSY k where k.BGBH = 'KS' || substr(q.DemoNo, 3));

insert into QS_KSSY_SYJL (bgbh, id, SYL, SSQK, ZBR, JYSJ, BZ)
select k.BGBH, l.id, l.SYL, '不渗水', 'T001', l.JYSJ, null
from QS_KSSY k, (select 1 as id, '0.1' as SYL, '08:00' as JYSJ union all select 2, '0.2', '16:00') l
where k.BGBH like 'KS%'
  and not exists (select 1 from QS_KSSY_SYJL j where j.bgbh = k.BGBH and j.id = l.id);
