-- A specimen group for each demonstration task sheet of the day the demo was built (loaded after
-- all the demo's sheets), each with a cube test (600, 620, 640 kN on 150 mm cubes) and an
-- impermeability test with a two-line log.
insert into QS_HNTQYJL (DemoNo, FACTID, QYRQ, QYSJ, PHRQ, RWDBH, GCMC, WTDW, GCBW, PHBBH, QDDJ, TLD, CHSL, SKBH, SKZS,
  SKCC, JBJ, CH, SKZZ, QYRY, USR, CHK_MAN, compid)
select 'QY' || s.factid || s.shipid, s.factid, '@TODAY', '@TODAY', '@TODAY', s.shipid, s.engname, c.longname, s.workpart, s.formulaid,
  s.stgid, s.slump, s.preQty, 'SK' || s.factid || s.shipid, '3', '150*150*150', '1,2,3', 'A001', 'T001', 'T001', 'T002', 'T003', s.compid
from pd_shiph s left join crm_customer c on c.custid = s.custid
where s.shipdate = replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', '')
  and not exists (select 1 from QS_HNTQYJL q where q.DemoNo = 'QY' || s.factid || s.shipid);

insert into QS_KYSY (BGBH, FACTID, SYRQ, QYRQ, LQ, DemoNO, RWDBH, GCMC, WTDW, GCBW, QDDJ, SKBH, PHBBH, SKCC, HZ1, HZ2, HZ3,
  PJHZ, QDDBZ, ZHBZQD, DDSJQD, JCFF, YPCQ, YPCH, JYSB, JCR, USR, shry, compid)
select 'KY' || substr(q.DemoNo, 3), q.FACTID, '@TODAY', q.QYRQ, '28', q.DemoNo, q.RWDBH, q.GCMC, q.WTDW, q.GCBW, q.QDDJ, q.SKBH,
  q.PHBBH, q.SKCC, 600, 620, 640, '620', '27.6', '27.6',
  case q.QDDJ when 'C25' then '110' when 'C30' then '92' when 'C35' then '79' when 'C40' then '69' end,
  'GB/50081-2002', '完好', '破型', 'YA-2000', 'T001', 'T002', 'T003', q.compid
from QS_HNTQYJL q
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
