-- The weighbridge of the head plant, and weighings of today's first trips there: C01 out with its
-- load just before it leaves and back after it returns, C02 the same with its load and mortar.
insert into MM_pond (FactID, pondname, port, rate, parity, begbit, endbit, inputmode, bits, flag, seq, compid) values
  ('01', '总厂地磅', '1', '9600', 'N', '8', '1', 'Text', '8', '=', '正', '01')
on conflict do nothing;

insert into Pd_BanCheBang (djbh, factid, ddate, gblx, carid, empid, shipid, bodyno, engName, cbzzl, jkzl, carzzl,
  dotime, carkzl, ditime, carjzl, tzzl, tzhfl, updid, updtime) values
  ('GB' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001', '01', '@TODAY 13:12',
   '01', 'C01', 'D001', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001',
   1, (select engname from pd_shiph where shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001'),
   15200, 200, 43800, '@TODAY 13:12', 15350, '@TODAY 14:28', 28450, 28400, 11.83, '系统管理员', '@TODAY 14:28'),
  ('GB' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '002', '01', '@TODAY 13:30',
   '01', 'C02', 'D002', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001',
   2, (select engname from pd_shiph where shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001'),
   15200, 0, 35200, '@TODAY 13:30', 15230, '@TODAY 14:42', 19970, 20000, 8.33, '系统管理员', '@TODAY 14:42')
on conflict do nothing;
