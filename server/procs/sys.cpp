// Procedures of the system administration module: document numbers (CreateMaxNo), the audit
// dispatcher (AuditBill), the grid columns each user saves (Sys_ReadColWidth, Sys_RecColWidth)
// and the month close and re-open of SYS_CloseAccount (SYS_AccountClose, SYS_AccountReopen), and the
// rights list of a role (sys_CreatePermissionList).
#include "framework/db/sqltext.h"
#include "framework/db/storedproc.h"
#include "server/procs/audit.h"
#include "server/procs/procs.h"

#include <QDateTime>
#include <map>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

constexpr auto kReadRule = R"(select tbname, fldname, prefix, idformat, lshlen from VuzDb.SYS_MaxNo
where frmcaption = :caption)";
constexpr auto kDrawSerial = R"(update VuzDb.SYS_MaxNoSerial set lastno = lastno + 1
where frmcaption = :caption and stem = :stem returning lastno)";
constexpr auto kCreateCounter = R"(insert into VuzDb.SYS_MaxNoSerial (frmcaption, stem, lastno)
values (:caption, :stem, :lastno) on conflict do nothing)";
// %1 table, %2 field (checked identifiers); the first page, then the pages below the last value seen.
constexpr auto kUsedNumbers = R"(select %2 from %1 where length(%2) = :len and substr(%2, 1, :stemlen) = :stem
order by %2 desc limit 100)";
constexpr auto kUsedNumbersBelow =
    R"(select %2 from %1 where length(%2) = :len and substr(%2, 1, :stemlen) = :stem
and %2 < :below order by %2 desc limit 100)";

constexpr auto kAuditStamp = R"(update %1 set isaudit = '1', Auditdate = getdate()
where %2 = :billno and coalesce(isaudit, '0') <> '1')";
constexpr auto kUnauditStamp = R"(update %1 set isaudit = '0', Auditdate = null
where %2 = :billno and isaudit = '1')";
constexpr auto kBillExists = R"(select count(*) from %1 where %2 = :billno)";

constexpr auto kReadColWidth =
    R"(select colname as colName, colWidth, colField, colDataType, visible, colFooter
from VuzDb.Sys_ColumnWidth where userid = :userid and frmname = :frmname order by id)";
constexpr auto kRecColWidth =
    R"(insert into VuzDb.Sys_ColumnWidth (userid, frmname, colname, colField, colDataType, colWidth)
values (:userid, :frmname, :colname, :colfield, :coldatatype, :colwidth)
on conflict (userid, frmname, colname) do update
set colField = excluded.colField, colDataType = excluded.colDataType, colWidth = excluded.colWidth)";

// The close stamps an existing month; a month without a row gets one with its first and last day.
constexpr auto kCloseMonth =
    R"(insert into VuzDb.SYS_CloseAccount (cayymm, factid, syscode, bdate, edate, closed, compid, updid, updtime)
values (:cayymm, :factid, :syscode, :bdate, :edate, '1', :compid, :updid, getdate())
on conflict (factid, syscode, cayymm) do update
set closed = '1', updid = excluded.updid, updtime = excluded.updtime)";
constexpr auto kReopenMonth =
    R"(update VuzDb.SYS_CloseAccount set closed = '0', updid = :updid, updtime = getdate()
where factid = :factid and syscode = :syscode and cayymm = :cayymm and closed = '1')";

const QString kSerialPart = QStringLiteral("流水号");
constexpr int kMaxNumberLength = 20;
constexpr int kDefaultSerialDigits = 4;
constexpr int kMaxSerialDigits = 5;

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

bool allDigits(QStringView s) {
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

// The highest serial of length `digits` after `stem` among the numbers already in table.field.
// Only numbers of exactly that length can equal a number drawn later, and for them the text
// order is the numeric order; values with other characters after the stem are skipped.
qlonglong highestUsedSerial(db::Connection& c, const QString& table, const QString& field,
                            const QString& stem, int digits) {
    Params params{{QStringLiteral("len"), int(stem.size()) + digits},
                  {QStringLiteral("stemlen"), int(stem.size())},
                  {QStringLiteral("stem"), stem}};
    QString below;
    for (;;) {
        const QString text = (below.isNull() ? sql(kUsedNumbers) : sql(kUsedNumbersBelow)).arg(table, field);
        if (!below.isNull())
            params.set(QStringLiteral("below"), below);
        const db::ResultSet rs = c.select(text, params);
        for (const db::Row& row : rs.rows) {
            const QString number = row[0].toString();
            if (allDigits(QStringView(number).mid(stem.size())))
                return number.mid(stem.size()).toLongLong();
        }
        if (rs.rows.size() < 100)
            return 0;
        below = rs.rows.back()[0].toString();
    }
}

// CreateMaxNo: the next document number of the rule @frmCaption (a row of SYS_MaxNo; none is
// refused, the screens check for it first). The format's parts before 流水号 give the stem:
// 厂别 the trimmed @factid, 前缀 the rule's prefix, YYMMDD/YYYYMMDD the date @ddate. The serial
// counts per rule and stem in SYS_MaxNoSerial, drawn by one increment statement; a stem's counter
// starts from the highest serial already used in tbname.fldname (none when both are empty), so
// imported or typed numbers are never drawn again. lshlen 0 or empty means 4 digits, more than 5
// means 5. A serial that no longer fits its digits, or a number longer than 20, is refused.
void createMaxNo(ProcContext& c) {
    const QString caption = c.text(QStringLiteral("@frmCaption")).trimmed();
    const db::ResultSet rules = c.db().select(sql(kReadRule), {{QStringLiteral("caption"), caption}});
    if (rules.rows.empty())
        throw RefusedError(QStringLiteral("没有设置“%1”的编号规则").arg(caption));
    const db::Row& rule = rules.rows.front();
    const QString table = rule[0].toString().trimmed();
    const QString field = rule[1].toString().trimmed();
    const QString prefix = rule[2].toString().trimmed();
    const QString format = rule[3].toString().trimmed();
    const int configured = rule[4].toInt();
    const int digits = configured <= 0 ? kDefaultSerialDigits : qMin(configured, kMaxSerialDigits);

    const bool lookAtTable = !table.isEmpty() || !field.isEmpty();
    if (lookAtTable && (!db::isPlainIdentifier(table) || !db::isPlainIdentifier(field)))
        throw RefusedError(
            QStringLiteral("编号规则“%1”的表名或字段名不合法：%2.%3").arg(caption, table, field));

    const QStringList parts = format.split(QLatin1Char('+'));
    const auto badFormat = [&] {
        return RefusedError(QStringLiteral("编号规则“%1”的编号格式“%2”无效").arg(caption, format));
    };
    if (parts.last().trimmed() != kSerialPart)
        throw badFormat();
    QString stem;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        if (part == QStringLiteral("厂别")) {
            const QString factid = c.text(QStringLiteral("@factid")).trimmed();
            if (factid.isEmpty())
                throw RefusedError(QStringLiteral("编号规则“%1”需要厂别").arg(caption));
            stem += factid;
        } else if (part == QStringLiteral("前缀")) {
            stem += prefix;
        } else if (part == QStringLiteral("YYMMDD") || part == QStringLiteral("YYYYMMDD")) {
            const QDate date = c.date(QStringLiteral("@ddate")).date();
            if (!date.isValid())
                throw RefusedError(QStringLiteral("编号规则“%1”需要单据日期").arg(caption));
            stem += date.toString(part.size() == 6 ? QStringLiteral("yyMMdd") : QStringLiteral("yyyyMMdd"));
        } else {
            throw badFormat();
        }
    }
    if (stem.size() + digits > kMaxNumberLength)
        throw RefusedError(
            QStringLiteral("编号规则“%1”产生的编号超过 %2 位").arg(caption).arg(kMaxNumberLength));

    const Params key{{QStringLiteral("caption"), caption}, {QStringLiteral("stem"), stem}};
    db::ResultSet drawn = c.db().select(sql(kDrawSerial), key);
    if (drawn.rows.empty()) {
        // First number of this stem: a concurrent caller may create the counter too; only one
        // insert takes effect and both then draw from it.
        Params create = key;
        create.set(QStringLiteral("lastno"),
                   lookAtTable ? highestUsedSerial(c.db(), table, field, stem, digits) : 0);
        c.db().exec(sql(kCreateCounter), create);
        drawn = c.db().select(sql(kDrawSerial), key);
    }
    const qlonglong serial = drawn.rows.at(0).at(0).toLongLong();
    qlonglong limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    if (serial >= limit)
        throw RefusedError(
            QStringLiteral("编号规则“%1”的流水号已超过 %2 位，请加大流水号长度").arg(caption).arg(digits));
    const QString number = stem + QString::number(serial).rightJustified(digits, QLatin1Char('0'));
    c.setOut(QStringLiteral("@newmaxno"), number);
}

std::map<QString, AuditAction>& auditActions() {
    static std::map<QString, AuditAction> actions;
    return actions;
}

// AuditBill: audits (@Type 'Y') or un-audits ('N') document @BillNo through the action registered
// for caption @frmname. Another @Type, an empty number or a caption without an action is refused.
void auditBill(ProcContext& c) {
    const QString caption = c.text(QStringLiteral("@frmname")).trimmed();
    const QString billNo = c.text(QStringLiteral("@BillNo")).trimmed();
    const QString type = c.text(QStringLiteral("@Type")).trimmed();
    if (type != QLatin1String("Y") && type != QLatin1String("N"))
        throw RefusedError(QStringLiteral("审核类型应为 Y 或 N，不能是“%1”").arg(type));
    const auto it = auditActions().find(caption);
    if (it == auditActions().end())
        throw RefusedError(QStringLiteral("单据“%1”没有设置审核处理").arg(caption));
    if (billNo.isEmpty())
        throw RefusedError(QStringLiteral("没有单据号，不能审核"));
    it->second(c, billNo, type == QLatin1String("Y"));
}

// Sys_ReadColWidth: the columns user @userid saved for @frmName, in the order they were first saved.
void readColWidth(ProcContext& c) {
    c.select(sql(kReadColWidth), {{QStringLiteral("userid"), c.text(QStringLiteral("@userid")).trimmed()},
                                  {QStringLiteral("frmname"), c.text(QStringLiteral("@frmName")).trimmed()}});
}

// Sys_RecColWidth: saves one column of user @userid in @frmName under its caption @colName; saving
// it again replaces width, field and type and keeps visible and colFooter. The width must be a
// whole number not below 0.
void recColWidth(ProcContext& c) {
    const QString widthText = c.text(QStringLiteral("@colWidth")).trimmed();
    bool ok = false;
    const int width = widthText.toInt(&ok);
    if (!ok || width < 0)
        throw RefusedError(QStringLiteral("列宽“%1”不是有效的整数").arg(widthText));
    c.db().exec(sql(kRecColWidth),
                {{QStringLiteral("userid"), c.text(QStringLiteral("@userid")).trimmed()},
                 {QStringLiteral("frmname"), c.text(QStringLiteral("@frmName")).trimmed()},
                 {QStringLiteral("colname"), c.text(QStringLiteral("@colName")).trimmed()},
                 {QStringLiteral("colfield"), c.text(QStringLiteral("@colField")).trimmed()},
                 {QStringLiteral("coldatatype"), c.text(QStringLiteral("@colDataType")).trimmed()},
                 {QStringLiteral("colwidth"), width}});
}

// The first day of the month @cayymm (yyyyMM); anything else is refused.
QDate monthOf(const ProcContext& c) {
    const QString text = c.text(QStringLiteral("@cayymm")).trimmed();
    const QDate first =
        text.size() == 6 && allDigits(text) ? QDate(text.left(4).toInt(), text.mid(4).toInt(), 1) : QDate();
    if (!first.isValid())
        throw RefusedError(QStringLiteral("期别“%1”不是有效的年月（yyyyMM）").arg(text));
    return first;
}

Params periodKey(const ProcContext& c, const QDate& month) {
    return {{QStringLiteral("factid"), c.text(QStringLiteral("@factid")).trimmed()},
            {QStringLiteral("syscode"), c.text(QStringLiteral("@sysCode")).trimmed()},
            {QStringLiteral("cayymm"), month.toString(QStringLiteral("yyyyMM"))},
            {QStringLiteral("updid"), c.text(QStringLiteral("@updid")).trimmed()}};
}

// SYS_AccountClose: closes month @cayymm (yyyyMM) of factory @factid and subsystem @sysCode in one
// statement: the row gets closed '1', @updid and the server time; a month without a row gets one,
// with the month's first and last day and @compid. Closing a closed month stamps it again; the
// screens refuse that before they call. A month that is not yyyyMM is refused.
void accountClose(ProcContext& c) {
    const QDate first = monthOf(c);
    Params row = periodKey(c, first);
    row.set(QStringLiteral("bdate"), QDateTime(first, QTime(0, 0)));
    row.set(QStringLiteral("edate"), QDateTime(first.addMonths(1).addDays(-1), QTime(0, 0)));
    row.set(QStringLiteral("compid"), c.text(QStringLiteral("@compid")).trimmed());
    c.db().exec(sql(kCloseMonth), row);
}

// SYS_AccountReopen: opens the closed month @cayymm of factory @factid and subsystem @sysCode again
// (closed '0', stamped with @updid and the server time). A month without a row or not closed is
// refused, as is a month that is not yyyyMM; @compid is not used.
void accountReopen(ProcContext& c) {
    if (c.db().exec(sql(kReopenMonth), periodKey(c, monthOf(c))) == 0)
        throw RefusedError(QStringLiteral("该月未关帐，不能反关帐！"));
}

constexpr auto kRoleExists = R"(select count(*) from VuzSys.SYS_Roles where RoleID = :role)";
constexpr auto kAddMissingRights =
    R"(insert into VuzSys.SYS_RolePermissions (RoleID, treeID, PID, treeCaption, fquery, fadd, fedit, fdelete, ftoexcel, fprint, faudit)
select :role, t.NodeID, t.ParentID, t.Text, 0, 0, 0, 0, 0, 0, 0 from VuzSys.S_Tree t
where not exists (select 1 from VuzSys.SYS_RolePermissions p where p.RoleID = :role and p.treeID = t.NodeID)
on conflict do nothing)";
constexpr auto kRefreshRights = R"(update VuzSys.SYS_RolePermissions set
PID = (select t.ParentID from VuzSys.S_Tree t where t.NodeID = SYS_RolePermissions.treeID),
treeCaption = (select t.Text from VuzSys.S_Tree t where t.NodeID = SYS_RolePermissions.treeID)
where RoleID = :role)";
constexpr auto kDropStaleRights = R"(delete from VuzSys.SYS_RolePermissions where RoleID = :role
and not exists (select 1 from VuzSys.S_Tree t where t.NodeID = SYS_RolePermissions.treeID))";

// sys_CreatePermissionList: (re)builds the rights list of role @roleid from the menu: every node
// without a row gets one with PID = its parent, treeCaption = its text and all seven rights 0;
// existing rows keep their rights and take the node's current parent and text; rows of nodes no
// longer in the menu go. A role not in SYS_Roles is refused.
void createPermissionList(ProcContext& c) {
    const Params role{{QStringLiteral("role"), c.integer(QStringLiteral("@roleid"))}};
    if (c.db().scalar(sql(kRoleExists), role).toInt() == 0)
        throw RefusedError(QStringLiteral("角色 %1 不存在").arg(c.integer(QStringLiteral("@roleid"))));
    c.db().exec(sql(kAddMissingRights), role);
    c.db().exec(sql(kRefreshRights), role);
    c.db().exec(sql(kDropStaleRights), role);
}

}  // namespace

void registerAuditAction(const QString& caption, AuditAction action) {
    auditActions()[caption.trimmed()] = std::move(action);
}

AuditAction auditStampAction(const QString& table, const QString& keyColumn) {
    return [table, keyColumn](ProcContext& c, const QString& billNo, bool audit) {
        if (!db::isPlainIdentifier(table) || !db::isPlainIdentifier(keyColumn))
            throw RefusedError(QStringLiteral("审核处理的表名或字段名不合法：%1.%2").arg(table, keyColumn));
        const Params key{{QStringLiteral("billno"), billNo}};
        if (c.db().exec(sql(audit ? kAuditStamp : kUnauditStamp).arg(table, keyColumn), key) > 0)
            return;
        if (c.db().scalar(sql(kBillExists).arg(table, keyColumn), key).toInt() == 0)
            throw RefusedError(QStringLiteral("单据 %1 不存在").arg(billNo));
        throw RefusedError(audit ? QStringLiteral("单据 %1 已审核，不能再审核").arg(billNo)
                                 : QStringLiteral("单据 %1 未审核，不能取消审核").arg(billNo));
    };
}

void registerSys() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("CreateMaxNo"),
                  {{QStringLiteral("@frmCaption"), ParamType::Text, 24, ParamDir::Input},
                   {QStringLiteral("@ddate"), ParamType::Date, 0, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 24, ParamDir::Input},
                   {QStringLiteral("@newmaxno"), ParamType::Text, 20, ParamDir::Output}},
                  createMaxNo});
    registry.add({QStringLiteral("AuditBill"),
                  {{QStringLiteral("@frmname"), ParamType::Text, 50, ParamDir::Input},
                   {QStringLiteral("@BillNo"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@Type"), ParamType::Text, 20, ParamDir::Input}},
                  auditBill});
    registry.add({QStringLiteral("Sys_ReadColWidth"),
                  {{QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@frmName"), ParamType::Text, 50, ParamDir::Input}},
                  readColWidth});
    registry.add({QStringLiteral("Sys_RecColWidth"),
                  {{QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@frmName"), ParamType::Text, 50, ParamDir::Input},
                   {QStringLiteral("@colName"), ParamType::Text, 50, ParamDir::Input},
                   {QStringLiteral("@colField"), ParamType::Text, 50, ParamDir::Input},
                   {QStringLiteral("@colDataType"), ParamType::Text, 50, ParamDir::Input},
                   {QStringLiteral("@colWidth"), ParamType::Text, 20, ParamDir::Input}},
                  recColWidth});
    const std::vector<db::ParamSpec> periodParams = {
        {QStringLiteral("@factid"), ParamType::Text, 6, ParamDir::Input},
        {QStringLiteral("@sysCode"), ParamType::Text, 6, ParamDir::Input},
        {QStringLiteral("@cayymm"), ParamType::Text, 6, ParamDir::Input},
        {QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input},
        {QStringLiteral("@updid"), ParamType::Text, 10, ParamDir::Input}};
    registry.add({QStringLiteral("SYS_AccountClose"), periodParams, accountClose});
    registry.add({QStringLiteral("SYS_AccountReopen"), periodParams, accountReopen});
    registry.add({QStringLiteral("sys_CreatePermissionList"),
                  {{QStringLiteral("@roleid"), ParamType::Integer, 0, ParamDir::Input}},
                  createPermissionList});
}

}  // namespace torva::server::procs
