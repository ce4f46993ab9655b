// Procedures of the alert settings: the roles' permission rows (PWn_GenItemPower), the assignment
// rows an administrator edits on a workstation (PWn_GetYjxmlb) and the users' subscriptions made
// from them (PWn_Fpyjxm). They keep configuration only; nothing here evaluates an alert.
#include "framework/db/storedproc.h"
#include "server/procs/procs.h"

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

constexpr auto kAddPermissions =
    R"(insert into VuzDb.Wn_Yjxmqx (roleid, roleName, factid, factname, xmbm, xmmc, xmyy, lbmc, chk)
select cast(r.RoleID as varchar(10)), r.Description, f.factid, f.factname, i.xmbm, i.xmmc, i.xmyy, c.lbmc, '0'
from VuzSys.SYS_Roles r cross join VuzDb.pub_factory f cross join VuzDb.Wn_Yjxmbm i
left join VuzDb.Wn_Yjxmlb c on c.lbbm = i.lbbm
where 1 = 1
on conflict (roleid, factid, xmbm) do update set roleName = excluded.roleName, factname = excluded.factname,
xmmc = excluded.xmmc, xmyy = excluded.xmyy, lbmc = excluded.lbmc)";
constexpr auto kDropPermissions = R"(delete from VuzDb.Wn_Yjxmqx
where not exists (select 1 from VuzSys.SYS_Roles r where cast(r.RoleID as varchar(10)) = Wn_Yjxmqx.roleid)
or not exists (select 1 from VuzDb.pub_factory f where f.factid = Wn_Yjxmqx.factid)
or not exists (select 1 from VuzDb.Wn_Yjxmbm i where i.xmbm = Wn_Yjxmqx.xmbm))";

constexpr auto kDropAssignments = R"(delete from VuzDb.Wn_Fpyjxm where ipid = :ipid and userid = :userid)";
constexpr auto kPrepareAssignments =
    R"(insert into VuzDb.Wn_Fpyjxm (ipid, userid, roleid, roleName, empid, username, factid, factname, lbmc,
xmbm, xmmc, xmyy, zmtz, yjdg, dxdg)
select :ipid, :userid, q.roleid, q.roleName, u.userid, u.Username, q.factid, q.factname, q.lbmc, q.xmbm, q.xmmc,
q.xmyy, coalesce(s.zmtz, '0'), coalesce(s.yjdg, '0'), coalesce(s.dxdg, '0')
from VuzSys.SYS_users u
join VuzDb.Wn_Yjxmqx q on q.roleid = trim(u.roleid) and q.chk = '1'
join VuzDb.Wn_Yjxmbm i on i.xmbm = q.xmbm and i.sfkj = '1'
left join VuzDb.Wn_Yhydxm s on s.userid = u.userid and s.factid = q.factid and s.xmbm = q.xmbm
where coalesce(trim(u.roleid), '') <> '')";

constexpr auto kDropSubscriptions = R"(delete from VuzDb.Wn_Yhydxm where userid in
(select f.empid from VuzDb.Wn_Fpyjxm f where f.ipid = :ipid and f.userid = :userid))";
constexpr auto kAddSubscriptions =
    R"(insert into VuzDb.Wn_Yhydxm (userid, factid, factname, lbmc, xmbm, xmmc, xmyy, zmtz, yjdg, dxdg)
select empid, factid, factname, lbmc, xmbm, xmmc, xmyy, zmtz, yjdg, dxdg from VuzDb.Wn_Fpyjxm
where ipid = :ipid and userid = :userid and (zmtz = '1' or yjdg = '1' or dxdg = '1')
on conflict (userid, factid, xmbm) do update set factname = excluded.factname, lbmc = excluded.lbmc,
xmmc = excluded.xmmc, xmyy = excluded.xmyy, zmtz = excluded.zmtz, yjdg = excluded.yjdg, dxdg = excluded.dxdg)";

Params workstation(ProcContext& c) {
    return {{QStringLiteral("ipid"), c.text(QStringLiteral("@ipid")).trimmed()},
            {QStringLiteral("userid"), c.text(QStringLiteral("@userid")).trimmed()}};
}

// PWn_GenItemPower: one permission row per role (VuzSys.SYS_Roles), factory (pub_factory) and
// item (Wn_Yjxmbm), carrying their current names; an existing row keeps chk, a new one starts
// with chk '0'; rows of a role, factory or item that no longer exists go.
void genItemPower(ProcContext& c) {
    c.db().exec(sql(kAddPermissions));
    c.db().exec(sql(kDropPermissions));
}

// PWn_GetYjxmlb: replaces the assignment rows of workstation @ipid and administrator @userid with
// one row per system user with a role (empid = his user number), factory and item (sfkj '1') his
// role may subscribe to (chk '1'), the channel flags from his current subscription or '0'. Only
// @iFlag 2 (prepare) is known; any other is refused.
void getYjxmlb(ProcContext& c) {
    if (c.integer(QStringLiteral("@iFlag")) != 2)
        throw RefusedError(QStringLiteral("不支持的操作类型：%1").arg(c.integer(QStringLiteral("@iFlag"))));
    const Params key = workstation(c);
    c.db().exec(sql(kDropAssignments), key);
    c.db().exec(sql(kPrepareAssignments), key);
}

// PWn_Fpyjxm: every user among the assignment rows of @ipid and @userid gets as subscriptions
// exactly his rows there with any channel flag set.
void fpyjxm(ProcContext& c) {
    const Params key = workstation(c);
    c.db().exec(sql(kDropSubscriptions), key);
    c.db().exec(sql(kAddSubscriptions), key);
}

}  // namespace

void registerWn() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PWn_GenItemPower"), {}, genItemPower});
    registry.add({QStringLiteral("PWn_GetYjxmlb"),
                  {{QStringLiteral("@ipid"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@iFlag"), ParamType::Integer, 0, ParamDir::Input}},
                  getYjxmlb});
    registry.add({QStringLiteral("PWn_Fpyjxm"),
                  {{QStringLiteral("@ipid"), ParamType::Text, 30, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 30, ParamDir::Input}},
                  fpyjxm});
}

}  // namespace torva::server::procs
