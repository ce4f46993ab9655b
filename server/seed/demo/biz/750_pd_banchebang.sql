-- The weighbridge of the head plant, and weighings of today's trips there: C01 out and back with
-- its first load, C02 out with its load of mortar and not yet back.
insert into MM_pond (FactID, pondname, port, rate, parity, begbit, endbit, inputmode, bits, flag, seq, compid) values
  ('01', '总厂地磅', '1', '9600', 'N', '8', '1', 'Text', '8', '=', '正', '01')
on conflict do nothing;

insert into Pd_BanCheBang (djbh, factid, ddate, gblx, carid, empid, shipid, bodyno, engName, cbzzl, jkzl, carzzl,
  dotime, carkzl, ditime, carjzl, tzzl, tzhfl, updid, updtime) values
  ('GB' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001', '01', getdate(),
   '01', 'C01', 'D001', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001',
   1, (select engname from pd_shiph where shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001'),
   15200, 200, 43800, getdate(), 15350, getdate(), 28450, 28400, 11.83, '系统管理员', getdate()),
  ('GB' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '002', '01', getdate(),
   '01', 'C02', 'D002', 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001',
   2, (select engname from pd_shiph where shipid = 'PH' || substr(replace(substr(cast(getdate() as varchar(30)), 1, 10), '-', ''), 3, 6) || '001'),
   15200, 0, 35200, getdate(), null, null, null, 20000, 8.33, '系统管理员', getdate())
on conflict do nothing;
