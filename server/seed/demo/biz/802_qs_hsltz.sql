-- Moisture records of the day the demo was built for the sizes (YPGG) of the demo sand and
-- stone (after the materials).
insert into QS_HSLTZ (BH, RQ, SJ, YPMC, YPGG, YPSZ, YMGZ1, YMGZ2, HSL1, HSL2, PJHSL, QW, TQQK, compid)
select 'HSL000' || m.matid, '@TODAY', '08:00:00', m.matname, m.matspec, 500, 480, 481, '4.17', '3.95', '4.06', '18', '晴', '01'
from MM_Material m where m.matid in ('S1', 'S2', 'G1', 'G2')
  and not exists (select 1 from QS_HSLTZ h where h.BH = 'HSL000' || m.matid);
