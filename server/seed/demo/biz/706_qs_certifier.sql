-- The demonstration certificate's compressive lines (every cube test of its project and grade) and
-- impermeability lines (every impermeability test of its project), as its import buttons take them
-- (strength value, impermeability grade), and its statistics from those lines as the screen writes
-- them: the number of groups, the mean and the minimum to one decimal.
insert into QS_CertifierB (CFBH, KYSYBH, QDZ, compid, updid, updtime)
select c.CFBH, k.BGBH, cast(k.ZHBZQD as numeric(18,2)), c.compid, '0001', getdate()
from QS_Certifier c join QS_KYSY k on k.GCMC = c.GCMC and k.QDDJ = c.QDDJ
where c.CFBH = '01HGDEMO001' and not exists (select 1 from QS_CertifierB b where b.CFBH = c.CFBH)
order by k.SYRQ, k.BGBH;

insert into QS_CertifierC (CFBH, KSSYBH, ZBZ, compid, updid, updtime)
select c.CFBH, k.BGBH, k.KSBH, c.compid, '0001', getdate()
from QS_Certifier c join QS_KSSY k on k.GCMC = c.GCMC
where c.CFBH = '01HGDEMO001' and not exists (select 1 from QS_CertifierC b where b.CFBH = c.CFBH)
order by k.JYRQ, k.BGBH;

update QS_Certifier set
  KY_ZS = (select count(b.QDZ) from QS_CertifierB b where b.CFBH = QS_Certifier.CFBH),
  KY_Avg = (select cast(round(avg(b.QDZ), 1) as varchar(20)) from QS_CertifierB b where b.CFBH = QS_Certifier.CFBH),
  KY_Min = (select cast(round(min(b.QDZ), 1) as varchar(20)) from QS_CertifierB b where b.CFBH = QS_Certifier.CFBH)
where CFBH = '01HGDEMO001' and KY_ZS is null;
