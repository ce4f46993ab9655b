-- Alert permissions of the demonstration's roles in every factory, as 重新生成订购列表 lists
-- them: the administrator may subscribe to every item, the storekeeper to the stores items, the
-- dispatcher to the sales items; and the dispatcher's own subscription on his desktop.
insert into Wn_Yjxmqx (roleid, roleName, factid, factname, xmbm, xmmc, xmyy, lbmc, chk)
select cast(r.RoleID as varchar(10)), r.Description, f.factid, f.factname, i.xmbm, i.xmmc, i.xmyy, c.lbmc,
  case when r.RoleID = 1 or (r.RoleID = 2 and i.lbbm = '07') or (r.RoleID = 3 and i.lbbm = '02') then '1' else '0' end
from VuzSys.SYS_Roles r cross join pub_factory f cross join Wn_Yjxmbm i
left join Wn_Yjxmlb c on c.lbbm = i.lbbm
where 1 = 1
on conflict do nothing;

insert into Wn_Yhydxm (userid, factid, factname, lbmc, xmbm, xmmc, xmyy, zmtz, yjdg, dxdg)
select 'D001', q.factid, q.factname, q.lbmc, q.xmbm, q.xmmc, q.xmyy, '1', '0', '0'
from Wn_Yjxmqx q where q.roleid = '3' and q.chk = '1' and q.factid = '01'
on conflict do nothing;
