// Procedures of the sales module: the data exchange between the sites, that is the selection list
// of a workstation (PSd_InsertImportSource) and the direct transfer of one table from another
// plant's server (PSd_ImportData), both reading the catalogue Sd_ImportSource; and the
// confirmation of the sales contracts (SD_Ordh.ordchk) behind the generic audit AuditBill; the
// change history (vrt_gentxid), closing (AuditBill "合同结案") and shipping forecast
// (sd_batPreShip) of the confirmed contracts, and the payment plans of the cases (PSd_CopyPayMx).
#include "server/procs/sd.h"
#include "framework/db/bulkrun.h"
#include "framework/db/exchangesql.h"
#include "framework/db/storedproc.h"
#include "server/procs/audit.h"
#include "server/procs/procs.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <cmath>
#include <exception>
#include <map>
#include <optional>

namespace torva::server::procs {

namespace {

using db::ParamDir;
using db::Params;
using db::ParamType;
using db::ProcContext;
using db::RefusedError;

// %1 the import or export flag of the caller's level (a fixed column name).
constexpr auto kPermitted = R"(select tabName, tabCnName, tranOPT, TSQL, DSQL, FName from Sd_ImportSource
where %1 = '1' order by tabName)";
constexpr auto kListOf = R"(select tabName from Sd_ImportData
where ipid = :ipid and userid = :userid and factid = :factid and iFlag = :iflag)";
constexpr auto kDropList = R"(delete from Sd_ImportData
where ipid = :ipid and userid = :userid and factid = :factid and iFlag = :iflag)";
constexpr auto kDropListRow = R"(delete from Sd_ImportData
where ipid = :ipid and userid = :userid and factid = :factid and iFlag = :iflag and tabName = :tabname)";
constexpr auto kAddListRow =
    R"(insert into Sd_ImportData (ipid, userid, factid, iFlag, tabName, chk, tabCnName, tranOpt, TSQL, DSQL, FName)
values (:ipid, :userid, :factid, :iflag, :tabname, '0', :tabcnname, :tranopt, :tsql, :dsql, :fname))";
constexpr auto kRefreshListRow = R"(update Sd_ImportData set tabCnName = :tabcnname, tranOpt = :tranopt,
  TSQL = :tsql, DSQL = :dsql, FName = :fname
where ipid = :ipid and userid = :userid and factid = :factid and iFlag = :iflag and tabName = :tabname)";

constexpr auto kSource = R"(select tabName, PkName, TSQL, DSQL, FName from Sd_ImportSource
where lower(tabName) = lower(:tabname))";
constexpr auto kPlant = R"(select serverip, dbname from pub_factory where factid = :factid)";

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

// The catalogue flag of a level and direction: factprop 1 headquarters (t), 2 subsidiaries (d),
// anything else a branch plant (s); iFlag 1 import (indata), 2 export (outdata).
QString permissionColumn(int factProp, int direction) {
    const QString level = factProp == 1   ? QStringLiteral("t")
                          : factProp == 2 ? QStringLiteral("d")
                                          : QStringLiteral("s");
    return level + (direction == 1 ? QStringLiteral("indata") : QStringLiteral("outdata"));
}

// PSd_InsertImportSource: the selection list of (@ipid, @userid, @factid, @iFlag) holds the catalogue
// rows that the caller's login level may move in that direction. @ReInsert 1 builds it anew, every
// row unticked; 2 adds the permitted rows it lacks (unticked), drops those no longer permitted and
// refreshes the copied columns of the rest, keeping their ticks. @factid only keys the list.
void insertImportSource(ProcContext& c) {
    const int direction = int(c.integer(QStringLiteral("@iFlag")));
    const int mode = int(c.integer(QStringLiteral("@ReInsert")));
    if (direction != 1 && direction != 2)
        throw RefusedError(QStringLiteral("传输方向不正确！"));
    if (mode != 1 && mode != 2)
        throw RefusedError(QStringLiteral("刷新方式不正确！"));
    const Params key{{QStringLiteral("ipid"), c.text(QStringLiteral("@ipid")).trimmed()},
                     {QStringLiteral("userid"), c.text(QStringLiteral("@userid")).trimmed()},
                     {QStringLiteral("factid"), c.text(QStringLiteral("@factid")).trimmed()},
                     {QStringLiteral("iflag"), direction}};
    db::Connection& db = c.db();
    const db::ResultSet permitted = db.select(
        sql(kPermitted).arg(permissionColumn(c.session(QStringLiteral("factprop")).toInt(), direction)));
    if (mode == 1)
        db.exec(sql(kDropList), key);
    QStringList listed;
    if (mode == 2)
        for (const db::Row& r : db.select(sql(kListOf), key).rows) listed << r[0].toString();
    QStringList kept;
    for (const db::Row& r : permitted.rows) {
        const QString table = r[0].toString();
        Params row = key;
        row.add(QStringLiteral("tabname"), table);
        row.add(QStringLiteral("tabcnname"), r[1]);
        row.add(QStringLiteral("tranopt"), r[2]);
        row.add(QStringLiteral("tsql"), r[3]);
        row.add(QStringLiteral("dsql"), r[4]);
        row.add(QStringLiteral("fname"), r[5]);
        db.exec(sql(listed.contains(table) ? kRefreshListRow : kAddListRow), row);
        kept << table;
    }
    for (const QString& table : listed) {
        if (kept.contains(table))
            continue;
        Params row = key;
        row.add(QStringLiteral("tabname"), table);
        db.exec(sql(kDropListRow), row);
    }
}

QString columnList(const QStringList& columns) {
    return columns.join(QStringLiteral(", "));
}

// PSd_ImportData: copies table @tabName from the server of plant @Factid into this business database.
// The plant's pub_factory row names its server: serverip a folder means the embedded file
// <serverip>/<dbname>.db, anything else the PostgreSQL host serverip with dbname as the business
// schema in the database this program uses. The connection logs in with the caller's own name and
// password, as a query from server to server runs under the caller's login. The catalogue's TSQL
// runs there with the plant and days bound; every column it returns must exist here. Then, in the
// procedure's one transaction, DSQL runs here and the rows are inserted by column name, a row whose
// key (PkName) is still present replacing it. @tranOpt only names the mode: the placeholders carry
// the scope. An empty TSQL moves nothing and leaves the table as it is.
void importData(ProcContext& c) {
    const QString factId = c.text(QStringLiteral("@Factid")).trimmed();
    const QString tabName = c.text(QStringLiteral("@tabName")).trimmed();
    db::Connection& local = c.db();
    const db::ResultSet source = local.select(sql(kSource), {{QStringLiteral("tabname"), tabName}});
    if (source.rows.empty())
        throw RefusedError(QStringLiteral("数据表%1没有传输设置！").arg(tabName));
    const db::Row& s = source.rows.front();
    const db::ExchangeSource row{s[0].toString(), s[1].toString(), s[2].toString(), s[3].toString(),
                                 s[4].toString()};
    if (const QString refusal = db::checkExchangeSource(local, row); !refusal.isEmpty())
        throw RefusedError(refusal);
    if (row.tsql.trimmed().isEmpty())
        return;

    const db::ResultSet plant = local.select(sql(kPlant), {{QStringLiteral("factid"), factId}});
    if (plant.rows.empty())
        throw RefusedError(QStringLiteral("未设置该厂转入参数，不能转入！"));
    const QString serverIp = plant.rows.front()[0].toString().trimmed();
    const QString dbName = plant.rows.front()[1].toString().trimmed();
    if (serverIp.isEmpty() || dbName.isEmpty())
        throw RefusedError(QStringLiteral("请设置该厂服务器IP地址和子厂数据库名称！"));

    db::ConnectionSettings remoteSettings = local.settings();
    remoteSettings.server = serverIp;
    remoteSettings.bizDb = dbName;
    remoteSettings.sysDb = dbName;
    remoteSettings.withOther = false;
    db::Connection remote(db::Database::Business);
    remote.open(remoteSettings);

    const QDate begin = c.date(QStringLiteral("@bdate")).date();
    const QDate end = c.date(QStringLiteral("@edate")).date();
    const db::ExchangeStatement select = db::bindExchangeStatement(row.tsql, factId, begin, end);
    // A plant's rows on SQLite are inserted as they are read, text going over as the engine's UTF-8
    // bytes: the copy is not held whole, nor each text made a QString on its way. The checks and the delete
    // come before the first row (or after the last, when there is none), as when the rows were read
    // first: the plant's query reads the plant's database as it stood before the delete.
    struct Copy {
        QString insert, replace;
        std::vector<std::pair<QString, int>> keys;  // the key columns by their position in a row
        std::vector<bool> text;                     // the String columns
        QSet<QString> present;
    };
    std::optional<Copy> copy;
    // The keys still present here, read once, so only rows that meet one pay for a delete.
    const auto keyText = [&copy](const db::Row& r, bool byPosition) {
        QString text;
        for (size_t i = 0; i < copy->keys.size(); ++i)
            text += r[byPosition ? size_t(copy->keys[i].second) : i].toString().trimmed() + QChar(0x1f);
        return text;
    };
    const auto start = [&](const std::vector<db::Column>& result) {
        const db::TableInfo& target = local.tableInfo(row.tabName);
        QStringList columns;
        for (const db::Column& col : result) {
            bool found = false;
            for (const QString& name : target.columns)
                found = found || name.compare(col.name, Qt::CaseInsensitive) == 0;
            if (!found)
                throw RefusedError(QStringLiteral("本地数据表%1没有字段%2！").arg(row.tabName, col.name));
            columns << col.name;
        }
        if (!row.dsql.trimmed().isEmpty()) {
            const db::ExchangeStatement del = db::bindExchangeStatement(row.dsql, factId, begin, end);
            local.exec(del.sql, del.params);
        }
        Copy& k = copy.emplace();
        QStringList placeholders;
        for (int i = 0; i < columns.size(); ++i) placeholders << QStringLiteral(":c%1").arg(i);
        k.insert = QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(row.tabName, columnList(columns), placeholders.join(QStringLiteral(", ")));
        for (const db::Column& col : result) k.text.push_back(col.type == db::FieldType::String);
        db::ResultSet shape;
        shape.columns = result;
        for (const QString& key : row.pkName.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int at = shape.indexOf(key.trimmed());
            if (at >= 0)
                k.keys.emplace_back(key.trimmed(), at);
        }
        QStringList keyTerms;
        for (size_t i = 0; i < k.keys.size(); ++i)
            keyTerms << QStringLiteral("%1 = :k%2").arg(k.keys[i].first).arg(i);
        k.replace = k.keys.empty() ? QString()
                                   : QStringLiteral("delete from %1 where %2")
                                         .arg(row.tabName, keyTerms.join(QStringLiteral(" and ")));
        if (!k.keys.empty()) {
            QStringList keyColumns;
            for (const auto& key : k.keys) keyColumns << key.first;
            for (const db::Row& r :
                 local.select(QStringLiteral("select %1 from %2").arg(columnList(keyColumns), row.tabName))
                     .rows)
                k.present.insert(keyText(r, false));
        }
    };
    // Each row is bound by position (the placeholders are distinct and in column order), one
    // prepared insert for all rows, sent in one batch: on PostgreSQL without waiting for each row's
    // answer. A failure here is kept until the plant's rows have been read and then thrown as it
    // is, not as an error of the plant's connection; an error of the plant's query itself still
    // comes first, as when it was read before anything was written.
    db::ValuesBatch batch(local);
    const auto copyRow = [&](const db::Row& r) {
        if (!copy->present.isEmpty() && copy->present.contains(keyText(r, true))) {
            std::vector<QVariant> key;
            std::vector<bool> keyIsText;
            for (const auto& [name, at] : copy->keys) {
                key.push_back(r[size_t(at)]);
                keyIsText.push_back(copy->text[size_t(at)]);
            }
            batch.add(copy->replace, key, keyIsText);
        }
        batch.add(copy->insert, r, copy->text);
    };
    if (remote.engine() == db::Engine::PostgreSQL) {
        // A plant on PostgreSQL is read whole first: streamed, its rows would come one result a row,
        // which measured no faster than holding them.
        const db::ResultSet rows = remote.select(select.sql, select.params);
        start(rows.columns);
        for (const db::Row& r : rows.rows) copyRow(r);
        batch.finish();
        return;
    }
    std::exception_ptr failed;
    const db::ResultSet shape = db::selectEachUtf8(
        remote, select.sql, select.params, [&](const std::vector<db::Column>& result, const db::Row& r) {
            if (failed)
                return;
            try {
                if (!copy)
                    start(result);
                copyRow(r);
            } catch (...) {
                failed = std::current_exception();
            }
        });
    if (failed)
        std::rethrow_exception(failed);
    if (!copy)
        start(shape.columns);
    batch.finish();
}

// Each change of a contract's confirmation is one conditional statement, so two workstations
// confirming the same contract cannot both succeed; when nothing changed, the row tells why.
constexpr auto kConfirm = R"(update VuzDb.SD_Ordh set ordchk = 'Y'
where ordid = :ordid and coalesce(ordchk, 'N') <> 'Y')";
constexpr auto kUnconfirm = R"(update VuzDb.SD_Ordh set ordchk = 'N'
where ordid = :ordid and ordchk = 'Y' and coalesce(closed, '0') <> '1')";
constexpr auto kState = R"(select coalesce(ordchk, 'N'), coalesce(closed, '0') from VuzDb.SD_Ordh
where ordid = :ordid)";

// Confirming ('Y') sets ordchk 'Y' and refuses a missing or an already confirmed contract;
// un-confirming ('N') sets 'N' and refuses a missing, an unconfirmed or a closed contract.
// Nothing else of the contract is written.
void confirmContract(ProcContext& c, const QString& ordid, bool confirm) {
    const Params key{{QStringLiteral("ordid"), ordid}};
    if (c.db().exec(sql(confirm ? kConfirm : kUnconfirm), key) > 0)
        return;
    const db::ResultSet state = c.db().select(sql(kState), key);
    if (state.rows.empty())
        throw RefusedError(QStringLiteral("合同编号%1不存在！").arg(ordid));
    const bool confirmed = state.rows.front().at(0).toString().trimmed() == QLatin1String("Y");
    if (confirm)
        throw RefusedError(QStringLiteral("此合同已经确认！"));
    if (!confirmed)
        throw RefusedError(QStringLiteral("此合同尚未确认！"));
    throw RefusedError(QStringLiteral("此合同已经结案！不能再编辑！"));
}

void registerSdContractWork();

}  // namespace

void registerSd() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("PSd_InsertImportSource"),
                  {{QStringLiteral("@ipid"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@iFlag"), ParamType::Integer, 0, ParamDir::Input},
                   {QStringLiteral("@ReInsert"), ParamType::Integer, 0, ParamDir::Input}},
                  insertImportSource});
    registry.add({QStringLiteral("PSd_ImportData"),
                  {{QStringLiteral("@Factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@tabName"), ParamType::Text, 50, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@bdate"), ParamType::Date, 0, ParamDir::Input},
                   {QStringLiteral("@edate"), ParamType::Date, 0, ParamDir::Input},
                   {QStringLiteral("@tranOpt"), ParamType::Integer, 0, ParamDir::Input}},
                  importData});
    for (const QString& caption : {QStringLiteral("签约合同管理"), QStringLiteral("合同确认作业")})
        registerAuditAction(caption, confirmContract);
    registerSdContractWork();
    registerCustomerEvaluation();
    registerSdCaseProfit();
}

// Customer evaluation: the lines of an evaluation and its audit.

namespace {

constexpr auto kAddLines =
    R"(insert into VuzDb.CRM_CustEvaluateMx (djbh, IDNO, IDType, IDDesc, idmark)
select :djbh, z.IDNO, z.IDType, z.IDDesc, z.IDMark from VuzDb.CRM_EvaluateZd z
where z.IdClass = :idclass
  and not exists (select 1 from VuzDb.CRM_CustEvaluateMx m where m.djbh = :line and m.IDNO = z.IDNO))";
constexpr auto kDropOrphanLines = R"(delete from VuzDb.CRM_CustEvaluateMx
where djbh = :djbh and not exists (select 1 from VuzDb.CRM_CustEvaluateZd h where h.djbh = :header))";
constexpr auto kAuditEvaluation = R"(update VuzDb.CRM_CustEvaluateZd set shjg = '1'
where djbh = :djbh and coalesce(shjg, '0') <> '1')";
constexpr auto kUnauditEvaluation = R"(update VuzDb.CRM_CustEvaluateZd set shjg = '0'
where djbh = :djbh and shjg = '1')";
constexpr auto kEvaluationExists = R"(select count(*) from VuzDb.CRM_CustEvaluateZd where djbh = :djbh)";

// PCrm_CustEvaluateInsert: @flag '1' or '2' adds to evaluation @djbh one line per scoring item of
// class 初评 or 结评 that has none yet (item, category, description and full marks; result and
// score empty), so a save retried after a refusal adds no second set; '3' deletes the lines of a
// number that has no header, which is what a cancelled new evaluation leaves. An empty number and
// any other flag are refused.
void custEvaluateInsert(ProcContext& c) {
    const QString djbh = c.text(QStringLiteral("@djbh")).trimmed();
    const QString flag = c.text(QStringLiteral("@flag")).trimmed();
    if (djbh.isEmpty())
        throw RefusedError(QStringLiteral("评审单号不能为空！"));
    if (flag == QLatin1String("1") || flag == QLatin1String("2")) {
        c.db().exec(sql(kAddLines),
                    {{QStringLiteral("djbh"), djbh},
                     {QStringLiteral("idclass"),
                      flag == QLatin1String("1") ? QStringLiteral("初评") : QStringLiteral("结评")},
                     {QStringLiteral("line"), djbh}});
        return;
    }
    if (flag == QLatin1String("3")) {
        c.db().exec(sql(kDropOrphanLines),
                    {{QStringLiteral("djbh"), djbh}, {QStringLiteral("header"), djbh}});
        return;
    }
    throw RefusedError(QStringLiteral("评审处理标志不正确：%1").arg(flag));
}

// Auditing sets shjg '1', un-auditing '0'; each refuses a missing evaluation and a state that
// already holds, in one conditional statement.
void auditEvaluation(ProcContext& c, const QString& djbh, bool audit) {
    const Params key{{QStringLiteral("djbh"), djbh}};
    if (c.db().exec(sql(audit ? kAuditEvaluation : kUnauditEvaluation), key) > 0)
        return;
    if (c.db().scalar(sql(kEvaluationExists), key).toInt() == 0)
        throw RefusedError(QStringLiteral("评审单号%1不存在！").arg(djbh));
    throw RefusedError(audit ? QStringLiteral("此单已经审核，不能重复审核！")
                             : QStringLiteral("此单尚未审核，不能反审！"));
}

}  // namespace

void registerCustomerEvaluation() {
    db::ServerRegistry::instance().add({QStringLiteral("PCrm_CustEvaluateInsert"),
                                        {{QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input},
                                         {QStringLiteral("@flag"), ParamType::Text, 30, ParamDir::Input}},
                                        custEvaluateInsert});
    for (const QString& caption : {QStringLiteral("客户初评表"), QStringLiteral("客户结评表")})
        registerAuditAction(caption, auditEvaluation);
}

// Work on contracts after their confirmation, and the payment plans of the cases.

namespace {

QString sdText(const char* text) {
    return QString::fromUtf8(text);
}

// The contract's row lock: a second caller waits until the first one's transaction ends.
constexpr auto kLockContract = R"(update SD_Ordh set ordid = ordid where ordid = :ordid)";

// Each closing and reopening is one conditional statement; when nothing changed the row tells why.
constexpr auto kCloseContract = R"(update SD_Ordh set closed = '1'
where ordid = :ordid and ordchk = 'Y' and coalesce(closed, '0') <> '1')";
constexpr auto kReopenContract = R"(update SD_Ordh set closed = '0' where ordid = :ordid and closed = '1')";

// Closing ('Y') sets closed '1' and refuses a missing, an unconfirmed or a closed contract;
// reopening ('N') sets closed '0' and refuses a missing or an open contract.
void closeContract(ProcContext& c, const QString& ordid, bool close) {
    const Params key{{QStringLiteral("ordid"), ordid}};
    if (c.db().exec(sdText(close ? kCloseContract : kReopenContract), key) > 0)
        return;
    const db::ResultSet state = c.db().select(sdText(kState), key);
    if (state.rows.empty())
        throw RefusedError(QStringLiteral("合同编号%1不存在！").arg(ordid));
    if (!close)
        throw RefusedError(QStringLiteral("此合同尚未结案！"));
    if (state.rows.front().at(0).toString().trimmed() != QLatin1String("Y"))
        throw RefusedError(QStringLiteral("此合同尚未确认！"));
    throw RefusedError(QStringLiteral("此合同已经结案！不能再编辑！"));
}

constexpr auto kChangeNumbers = R"(select ordtxid from sd_Ordhtx where ordid = :ordid)";
constexpr auto kRecordChange =
    R"(insert into sd_Ordhtx (ordtxid, ordid, otxmemo, ordtxdate, updid, updtime, compid, ordfactid, ordtype,
  custid, custname, EngName, SendAddr, workpart, linkman, linktel, ordh42, empid, orddate, ordh38, maxqty,
  ordqty, ordamt, IntroFee, ordh45, placetype, ordh39, payment, status, payType, paypercent)
select :ordtxid, ordid, :memo, ordtxdate, :userid, getdate(), compid, ordfactid, ordtype,
  Custid, custName, EngName, SendAddr, workpart, LinkMan, LinkTel, ordh42, empid, orddate, ordh38, maxqty,
  ordqty, ordamt, IntroFee, ordh45, placetype, ordh39, payment, status, payType, payPercent
from SD_Ordh where ordid = :ordid)";

// vrt_gentxid: one change record of the contract as it now stands, numbered ordid + "-" + the
// contract's next serial of three digits, drawn under the contract's row lock. A missing
// contract is refused.
void recordContractChange(ProcContext& c) {
    const QString ordid = c.text(QStringLiteral("@ordid")).trimmed();
    const Params key{{QStringLiteral("ordid"), ordid}};
    if (c.db().exec(sdText(kLockContract), key) == 0)
        throw RefusedError(QStringLiteral("合同编号%1不存在！").arg(ordid));
    const QString prefix = ordid + QLatin1Char('-');
    int last = 0;
    for (const db::Row& r : c.db().select(sdText(kChangeNumbers), key).rows) {
        const QString number = r.at(0).toString().trimmed();
        bool ok = false;
        const int serial = number.startsWith(prefix) ? number.mid(prefix.size()).toInt(&ok) : 0;
        if (ok)
            last = std::max(last, serial);
    }
    Params row = key;
    row.set(QStringLiteral("ordtxid"),
            QString(prefix + QStringLiteral("%1").arg(last + 1, 3, 10, QLatin1Char('0'))));
    row.set(QStringLiteral("memo"), c.text(QStringLiteral("@memo")).trimmed());
    row.set(QStringLiteral("userid"), c.text(QStringLiteral("@userid")).trimmed());
    c.db().exec(sdText(kRecordChange), row);
}

constexpr auto kForecastContract = R"(select ordfactid, orddate from SD_Ordh where ordid = :ordid)";
constexpr auto kForecastGrades = R"(select stgid, uniprice from SD_ordb where ordid = :ordid order by stgid)";
constexpr auto kForecastRows = R"(select strength, saleyymm from SD_ords where ordid = :ordid)";
constexpr auto kAddForecastRow =
    R"(insert into SD_ords (ordid, strength, uniprice, saleyymm, saleqty, saleamt)
values (:ordid, :strength, :uniprice, :saleyymm, 0, 0))";

// sd_batPreShip: for every grade line of the contract and every month from its start month
// (orddate) to the month of @validdate, a forecast row with quantity and amount 0 where the
// contract has none for that grade and month; rows already there keep what was typed. Refuses a
// missing contract, an empty or earlier date, a contract without grade lines and a contract of
// another plant than @factid. Runs under the contract's row lock.
void generateShipForecast(ProcContext& c) {
    const QString ordid = c.text(QStringLiteral("@ordid")).trimmed();
    const Params key{{QStringLiteral("ordid"), ordid}};
    if (c.db().exec(sdText(kLockContract), key) == 0)
        throw RefusedError(QStringLiteral("合同编号%1不存在！").arg(ordid));
    const db::Row contract = c.db().select(sdText(kForecastContract), key).rows.front();
    const QDate start = QDate::fromString(contract.at(1).toString().trimmed(), QStringLiteral("yyyyMMdd"));
    const QDate valid =
        QDate::fromString(c.text(QStringLiteral("@validdate")).trimmed(), QStringLiteral("yyyyMMdd"));
    if (!valid.isValid() || !start.isValid() || valid < start)
        throw RefusedError(QStringLiteral("有效日期不能为空或早于合同开始日期！"));
    const db::ResultSet grades = c.db().select(sdText(kForecastGrades), key);
    if (grades.rows.empty())
        throw RefusedError(QStringLiteral("此合同没有合同明细，不能生成！"));
    if (contract.at(0).toString().trimmed() != c.text(QStringLiteral("@factid")).trimmed())
        throw RefusedError(QStringLiteral("此合同不是本厂合同，不能生成！"));
    QSet<QString> present;
    for (const db::Row& r : c.db().select(sdText(kForecastRows), key).rows)
        present.insert(r.at(0).toString().trimmed() + QLatin1Char('|') + r.at(1).toString().trimmed());
    const QDate last(valid.year(), valid.month(), 1);
    for (const db::Row& grade : grades.rows) {
        const QString stgid = grade.at(0).toString().trimmed();
        for (QDate month(start.year(), start.month(), 1); month <= last; month = month.addMonths(1)) {
            const QString yymm = month.toString(QStringLiteral("yyyyMM"));
            if (present.contains(stgid + QLatin1Char('|') + yymm))
                continue;
            Params row = key;
            row.set(QStringLiteral("strength"), stgid);
            row.set(QStringLiteral("uniprice"), grade.at(1));
            row.set(QStringLiteral("saleyymm"), yymm);
            c.db().exec(sdText(kAddForecastRow), row);
        }
    }
}

constexpr auto kLockCase = R"(update Sd_Order_Prediction set ordid = ordid where ordid = :ordid)";
constexpr auto kCaseState =
    R"(select coalesce(closed, '0'), coalesce(ordchk, 'N'), coalesce(EvFlag, '0'), ordh39
from Sd_Order_Prediction where ordid = :ordid)";
constexpr auto kMonthAmounts = R"(select yymm, sum(amt) from Sd_Order_GoodsMx where OrderID = :ordid
group by yymm order by yymm)";
constexpr auto kPayLines = R"(select id, yymm, pyymm, pDate, pRate from Sd_Order_PayMx where OrderID = :ordid
order by yymm, pyymm, id)";
constexpr auto kSetPayAmount = R"(update Sd_Order_PayMx set pamt = :pamt, updid = :userid, updtime = getdate()
where id = :id)";
constexpr auto kAddPayLine =
    R"(insert into Sd_Order_PayMx (OrderID, yymm, pyymm, pDate, pRate, pamt, updid, updtime)
values (:ordid, :yymm, :pyymm, :pdate, :prate, :pamt, :userid, getdate()))";

double round2(double value) {
    return std::round(value * 100.0 + (value >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

QDate monthOf(const QString& yymm) {
    return QDate::fromString(yymm.trimmed() + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
}

int monthsBetween(const QDate& from, const QDate& to) {
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

// A pay day inside its month: at most the month's last day, the last day itself under '月底'.
int payDayIn(const QDate& month, int day, bool monthEnd) {
    const int lastDay = month.daysInMonth();
    return monthEnd || day > lastDay || day < 1 ? lastDay : day;
}

// PSd_CopyPayMx rewrites the payment lines of a case that may still be edited (neither closed,
// confirmed nor submitted), each amount round(Σ amt of its sales month × pRate / 100, 2):
// 3 recomputes every line's amount; 1 copies the lines of the earliest sales month that has any
// (their pay-month offset, pay day and rate) to every delivery month that has none; 2 gives each
// delivery month whose rates sum below 100 @mnMonth lines in the months after its last pay month
// (its sales month when it has no line), round(rest / n, 2) each and the last one what is left,
// paid on the case's settlement day (ordh39). Pay days are clipped to the month's end, and are
// the last day under '月底'. Flag 2 refuses fewer than one month; 1 and 3 ignore @mnMonth.
void copyPayLines(ProcContext& c) {
    const QString ordid = c.text(QStringLiteral("@OrderID")).trimmed();
    const QString userid = c.text(QStringLiteral("@userID")).trimmed();
    const qlonglong flag = c.integer(QStringLiteral("@Flag"));
    const qlonglong months = c.integer(QStringLiteral("@mnMonth"));
    const Params key{{QStringLiteral("ordid"), ordid}};
    if (c.db().exec(sdText(kLockCase), key) == 0)
        throw RefusedError(QStringLiteral("案件编号%1不存在！").arg(ordid));
    const db::Row state = c.db().select(sdText(kCaseState), key).rows.front();
    if (state.at(0).toString().trimmed() == QLatin1String("1"))
        throw RefusedError(QStringLiteral("此案件已经结案，不能再编辑！"));
    if (state.at(1).toString().trimmed() == QLatin1String("Y"))
        throw RefusedError(QStringLiteral("此案件已经确认，不能再编辑！"));
    if (state.at(2).toString().trimmed() != QLatin1String("0"))
        throw RefusedError(QStringLiteral("此案件已经送审，不能再编辑！"));
    if (flag < 1 || flag > 3)
        throw RefusedError(QStringLiteral("处理方式%1不正确！").arg(flag));
    if (flag == 2 && months < 1)
        throw RefusedError(QStringLiteral("请输入平均拆分的月数！"));
    const QString settlement = state.at(3).toString().trimmed();
    const bool monthEnd = settlement == QStringLiteral("月底");

    std::map<QString, double> amounts;  // delivery month -> its amount
    for (const db::Row& r : c.db().select(sdText(kMonthAmounts), key).rows)
        amounts[r.at(0).toString().trimmed()] = r.at(1).toDouble();
    const auto amountOf = [&](const QString& yymm) {
        const auto it = amounts.find(yymm);
        return it == amounts.end() ? 0.0 : it->second;
    };
    struct PayLine {
        qlonglong id;
        QString yymm, pyymm;
        int pDate;
        double pRate;
    };
    std::vector<PayLine> lines;
    for (const db::Row& r : c.db().select(sdText(kPayLines), key).rows)
        lines.push_back({r.at(0).toLongLong(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                         r.at(3).toInt(), r.at(4).toDouble()});
    const auto addLine = [&](const QString& yymm, const QDate& payMonth, int day, double rate) {
        Params row = key;
        row.set(QStringLiteral("yymm"), yymm);
        row.set(QStringLiteral("pyymm"), payMonth.toString(QStringLiteral("yyyyMM")));
        row.set(QStringLiteral("pdate"), payDayIn(payMonth, day, monthEnd));
        row.set(QStringLiteral("prate"), rate);
        row.set(QStringLiteral("pamt"), round2(amountOf(yymm) * rate / 100.0));
        row.set(QStringLiteral("userid"), userid);
        c.db().exec(sdText(kAddPayLine), row);
    };

    if (flag == 3) {
        for (const PayLine& line : lines)
            c.db().exec(sdText(kSetPayAmount),
                        {{QStringLiteral("pamt"), round2(amountOf(line.yymm) * line.pRate / 100.0)},
                         {QStringLiteral("userid"), userid},
                         {QStringLiteral("id"), line.id}});
        return;
    }
    if (flag == 1) {
        if (lines.empty())
            return;
        const QString model = lines.front().yymm;  // the lines are ordered by sales month
        const QDate modelMonth = monthOf(model);
        QSet<QString> planned;
        for (const PayLine& line : lines) planned.insert(line.yymm);
        for (const auto& [yymm, amount] : amounts) {
            Q_UNUSED(amount);
            const QDate month = monthOf(yymm);
            if (planned.contains(yymm) || !month.isValid())
                continue;
            for (const PayLine& line : lines) {
                if (line.yymm != model)
                    continue;
                const QDate payMonth = month.addMonths(monthsBetween(modelMonth, monthOf(line.pyymm)));
                addLine(yymm, payMonth, line.pDate, line.pRate);
            }
        }
        return;
    }
    bool dayOk = false;
    const int settlementDay = settlement.toInt(&dayOk);
    for (const auto& [yymm, amount] : amounts) {
        Q_UNUSED(amount);
        const QDate month = monthOf(yymm);
        if (!month.isValid())
            continue;
        double sum = 0;
        QDate lastPay = month;
        for (const PayLine& line : lines) {
            if (line.yymm != yymm)
                continue;
            sum += line.pRate;
            const QDate pay = monthOf(line.pyymm);
            if (pay.isValid() && pay > lastPay)
                lastPay = pay;
        }
        const double rest = round2(100.0 - sum);
        if (rest <= 0)
            continue;
        const double share = round2(rest / double(months));
        for (qlonglong i = 1; i <= months; ++i) {
            const double rate = i < months ? share : round2(rest - share * double(months - 1));
            addLine(yymm, lastPay.addMonths(int(i)), dayOk ? settlementDay : 0, rate);
        }
    }
}

void registerSdContractWork() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("vrt_gentxid"),
                  {{QStringLiteral("@ordid"), ParamType::Text, 24, ParamDir::Input},
                   {QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@memo"), ParamType::Text, 200, ParamDir::Input}},
                  recordContractChange});
    registry.add({QStringLiteral("sd_batPreShip"),
                  {{QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input},
                   {QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input},
                   {QStringLiteral("@validdate"), ParamType::Text, 8, ParamDir::Input}},
                  generateShipForecast});
    registry.add({QStringLiteral("PSd_CopyPayMx"),
                  {{QStringLiteral("@OrderID"), ParamType::Text, 20, ParamDir::Input},
                   {QStringLiteral("@userID"), ParamType::Text, 10, ParamDir::Input},
                   {QStringLiteral("@mnMonth"), ParamType::Integer, 0, ParamDir::Input},
                   {QStringLiteral("@Flag"), ParamType::Integer, 0, ParamDir::Input}},
                  copyPayLines});
    registerAuditAction(QStringLiteral("合同结案"), closeContract);
}

}  // namespace

}  // namespace torva::server::procs

// Receivables: the customer's monthly figures, the opening rows, the audits of receipts and
// invoices, the month freeze and the statement of a contract.

namespace torva::server::procs {

namespace {

const QString kMonthClosed = QStringLiteral("该月已关帐，不能修改该月资料！");

constexpr auto kContractPlant = R"(select ordfactid from SD_Ordh where ordid = :ordid)";
constexpr auto kMonthIsClosed = R"(select count(*) from SYS_CloseAccount
where factid = :factid and cayymm = :yyyymm and closed = '1')";

// Refuses when month @yyyymm is closed for the signing plant of contract @ordid (any subsystem
// code: both close screens write theirs).
void refuseClosedMonth(ProcContext& c, const QString& ordid, const QString& yyyymm) {
    const QString factid =
        c.db().scalar(sdText(kContractPlant), {{QStringLiteral("ordid"), ordid}}).toString().trimmed();
    if (c.db()
            .scalar(sdText(kMonthIsClosed),
                    {{QStringLiteral("factid"), factid}, {QStringLiteral("yyyymm"), yyyymm}})
            .toInt() > 0)
        throw RefusedError(kMonthClosed);
}

QString monthOfDate(const QVariant& value) {
    QDateTime d = value.toDateTime();
    if (!d.isValid())
        d = QDateTime::fromString(value.toString().left(19), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString();
}

// The customer's months in one statement: its opening rows, sales-confirmed sheets by delivery
// month, audited receipts by the month of their date-time (ISO text or timestamp: year and month
// stand at the same places of its text on both engines) and audited invoices by period, each
// amount of an invoice once its number is filled; nothing of a contract's months before its
// opening month.
constexpr auto kCustomerMonths = R"(select m.yyyymm, sum(m.q), sum(m.s), sum(m.i), sum(m.r)
from (
  select ordid, yyyymm, coalesce(saleQty, 0) as q, coalesce(saleamt, 0) as s, 0 as i, coalesce(recamt, 0) as r
  from sd_ordAmt where custid = :custid
  union all
  select ordid, substr(shipdate, 1, 6), coalesce(ph28, 0),
    coalesce(ph19, round(coalesce(ph28, 0) * coalesce(sumprice, 0), 2)), 0, 0
  from pd_shiph where custid = :custid and chk2 = 'Y' and saletype in ('SH', 'AD')
  union all
  select OrdID, substr(cast(BillDate as varchar(30)), 1, 4) || substr(cast(BillDate as varchar(30)), 6, 2),
    0, 0, 0, coalesce(RecMoney, 0)
  from AR_Rec where Custid = :custid and isaudit = '1'
  union all
  select OrdID, yyyymm, 0, 0,
    case when coalesce(InvNO, '') <> '' then coalesce(InvMoney, 0) else 0 end
    + case when coalesce(ShipInvNO, '') <> '' then coalesce(ShipInvMoney, 0) else 0 end, 0
  from AR_Inv where Custid = :custid and isaudit = '1'
) m
where coalesce(m.yyyymm, '') <> ''
  and not exists (select 1 from sd_ordAmt o where o.ordid = m.ordid and o.yyyymm > m.yyyymm)
group by m.yyyymm
order by m.yyyymm)";
// The customer's row lock: a rebuild of the same customer in another transaction waits for this
// one to end and then reads what it committed, so neither writes months from a reading without
// the other's documents.
constexpr auto kLockCustomer = R"(update crm_customer set cust33 = cust33 where custid = :custid)";
constexpr auto kDropCustomerMonths = R"(delete from crm_CustomerA where custid = :custid)";
constexpr auto kAddCustomerMonth =
    R"(insert into crm_CustomerA (custid, yyyymm, SaleQty, SaleAmt, InvAmt, recamt, leftamt, compid)
values (:custid, :yyyymm, :saleqty, :saleamt, :invamt, :recamt, :leftamt, :compid))";
constexpr auto kCustomerCompany = R"(select compid from crm_customer where custid = :custid)";
constexpr auto kSetReceivable = R"(update crm_customer set cust33 = :cust33 where custid = :custid)";

struct MonthFigures {
    double saleQty = 0, saleAmt = 0, invAmt = 0, recAmt = 0;
};

double money(double value) {
    return double(qRound64(value * 100 + (value >= 0 ? 1e-7 : -1e-7))) / 100;
}

constexpr auto kOpeningRow = R"(select count(*) from sd_ordAmt where ordid = :ordid)";
constexpr auto kOpeningLeft = R"(update sd_ordAmt set leftamt = coalesce(saleamt, 0) - coalesce(recamt, 0)
where ordid = :ordid)";

// AR_OrdInit2Cust: after an opening row of contract @ordid was saved (@flag 'add', 'edt') or
// deleted ('del') in the same transaction. Refused: another flag, a saved row that is not there or
// a deleted one still there, month @yyyymm closed for the contract's plant. Sets the row's
// leftamt and rebuilds customer @custid's figures.
void openingToCustomer(ProcContext& c) {
    const QString flag = c.text(QStringLiteral("@flag")).trimmed().toLower();
    const QString ordid = c.text(QStringLiteral("@ordid")).trimmed();
    const QString yyyymm = c.text(QStringLiteral("@yyyymm")).trimmed();
    if (flag != QLatin1String("add") && flag != QLatin1String("edt") && flag != QLatin1String("del"))
        throw RefusedError(QStringLiteral("期初作业的操作只能是add、edt或del！"));
    if (ordid.isEmpty())
        throw RefusedError(QStringLiteral("合同编号不能为空！"));
    const Params key{{QStringLiteral("ordid"), ordid}};
    const bool present = c.db().scalar(sdText(kOpeningRow), key).toInt() > 0;
    if (flag == QLatin1String("del") ? present : !present)
        throw RefusedError(flag == QLatin1String("del")
                               ? QStringLiteral("合同%1的期初资料尚未删除！").arg(ordid)
                               : QStringLiteral("合同%1的期初资料不存在！").arg(ordid));
    refuseClosedMonth(c, ordid, yyyymm);
    if (present)
        c.db().exec(sdText(kOpeningLeft), key);
    rebuildCustomer(c.db(), c.text(QStringLiteral("@custid")).trimmed());
}

// The audit of a receipt or invoice: the document's customer and contract are needed; the month
// of the document (a receipt's BillDate, an invoice's period) must be open for the contract's plant.
AuditAction receivableAudit(const QString& table, bool receipt) {
    return [table, receipt](ProcContext& c, const QString& billNo, bool audit) {
        const QString sql =
            receipt ? QStringLiteral("select Custid, OrdID, BillDate from AR_Rec where BillNO = :billno")
                    : QStringLiteral("select Custid, OrdID, yyyymm from AR_Inv where BillNO = :billno");
        const db::ResultSet rs = c.db().select(sql, {{QStringLiteral("billno"), billNo}});
        if (rs.rows.empty())
            throw RefusedError(QStringLiteral("单据 %1 不存在").arg(billNo));
        const QString custid = rs.rows.front()[0].toString().trimmed();
        const QString ordid = rs.rows.front()[1].toString().trimmed();
        if (custid.isEmpty() || ordid.isEmpty())
            throw RefusedError(QStringLiteral("没有客户或合同，不能审核！"));
        const QString yyyymm =
            receipt ? monthOfDate(rs.rows.front()[2]) : rs.rows.front()[2].toString().trimmed();
        refuseClosedMonth(c, ordid, yyyymm);
        auditStampAction(table, QStringLiteral("BillNO"))(c, billNo, audit);
        rebuildCustomer(c.db(), custid);
    };
}

constexpr auto kSheetOfContract = R"(select custid, shipdate from pd_shiph
where shipid = :shipid and coalesce(ordid, '') = :ordid)";

// The sales confirmation refuses a sheet delivered in a closed month, and rebuilds the sheet's
// customer after booking.
void freezeSaleConfirm() {
    auto& registry = db::ServerRegistry::instance();
    const db::ProcDef* original = registry.find(QStringLiteral("vrt_SaleConfirm"));
    if (!original)
        return;
    db::ProcDef wrapped = *original;
    wrapped.body = [book = original->body](ProcContext& c) {
        const QString ordid = c.text(QStringLiteral("@ordid")).trimmed();
        const db::ResultSet rs =
            c.db().select(sdText(kSheetOfContract),
                          {{QStringLiteral("shipid"), c.text(QStringLiteral("@shipid")).trimmed()},
                           {QStringLiteral("ordid"), ordid}});
        if (!rs.rows.empty())
            refuseClosedMonth(c, ordid, rs.rows.front()[1].toString().trimmed().left(6));
        book(c);
        if (!rs.rows.empty())
            rebuildCustomer(c.db(), rs.rows.front()[0].toString().trimmed());
    };
    registry.add(std::move(wrapped));
}

constexpr auto kCheckList = R"(select h.shipdate, h.shipid,
  case when h.saletype = 'AD' then coalesce(h.invitem, h.strength) else h.strength end as strength,
  h.stgid, h.workpart, h.ph28, h.sumprice,
  coalesce(h.ph19, round(coalesce(h.ph28, 0) * coalesce(h.sumprice, 0), 2)) as amount, h.chk2
from pd_shiph h
where h.ordid = :ordid and h.chk1 = 'Y' and h.saletype in ('SH', 'AD')
  and h.shipdate between :bdate and :edate
order by h.shipdate, h.shipid)";
constexpr auto kCheckGroup =
    R"(select g.strength, g.sumprice, sum(coalesce(g.ph28, 0)) as qty, sum(g.amount) as amount
from (%1) g
group by g.strength, g.sumprice
order by g.strength, g.sumprice)";

Params checkPeriod(ProcContext& c) {
    const QString ordid = c.text(QStringLiteral("@ordid")).trimmed();
    const QDateTime from = c.date(QStringLiteral("@bdate"));
    const QDateTime to = c.date(QStringLiteral("@edate"));
    if (ordid.isEmpty())
        throw RefusedError(QStringLiteral("请选择合同！"));
    if (!from.isValid() || !to.isValid())
        throw RefusedError(QStringLiteral("起止日期不能为空！"));
    if (from.date() > to.date())
        throw RefusedError(QStringLiteral("开始日期不能大于结束日期！"));
    const QString day = QStringLiteral("yyyyMMdd");
    return {{QStringLiteral("ordid"), ordid},
            {QStringLiteral("bdate"), from.toString(day)},
            {QStringLiteral("edate"), to.toString(day)}};
}

// AR_ShipCheckList: the shipping-confirmed sheets (SH, AD) of contract @ordid delivered from
// @bdate to @edate, both days included, by date and number: date, sheet, grade (an adjustment's
// item text), mark, part, quantity ph28, unit price sumprice, amount and the sales flag.
void shipCheckList(ProcContext& c) {
    c.select(sdText(kCheckList), checkPeriod(c));
}

// AR_ShipCheckGroup: the same sheets' quantity and amount per grade and unit price.
void shipCheckGroup(ProcContext& c) {
    QString list = sdText(kCheckList);
    list = list.left(list.indexOf(QStringLiteral("order by")));
    c.select(sdText(kCheckGroup).arg(list), checkPeriod(c));
}

}  // namespace

// Rebuilds all months of customer custid in crm_CustomerA and its receivable cust33 from the
// receivable rule: per contract its opening row in its month, its sales-confirmed sheets by
// delivery month, its audited receipts by document month and its audited, numbered invoices by
// period, nothing of a contract's months before its opening month; leftamt = SaleAmt - recamt of
// the month, cust33 their sum. Running it again gives the same rows. The customer's row is locked
// first, so rebuilds of one customer from several workstations run one after the other.
void rebuildCustomer(db::Connection& db, const QString& custid) {
    if (custid.isEmpty())
        return;
    const Params key{{QStringLiteral("custid"), custid}};
    db.exec(sdText(kLockCustomer), key);
    std::map<QString, MonthFigures> months;
    for (const auto& row : db.select(sdText(kCustomerMonths), key).rows) {
        MonthFigures& m = months[row[0].toString().trimmed()];
        m.saleQty += row[1].toDouble();
        m.saleAmt += row[2].toDouble();
        m.invAmt += row[3].toDouble();
        m.recAmt += row[4].toDouble();
    }
    db.exec(sdText(kDropCustomerMonths), key);
    const QVariant compid = db.scalar(sdText(kCustomerCompany), key);
    double receivable = 0;
    for (const auto& [yyyymm, m] : months) {
        const double left = money(m.saleAmt - m.recAmt);
        receivable += left;
        db.exec(sdText(kAddCustomerMonth), {{QStringLiteral("custid"), custid},
                                            {QStringLiteral("yyyymm"), yyyymm},
                                            {QStringLiteral("saleqty"), money(m.saleQty)},
                                            {QStringLiteral("saleamt"), money(m.saleAmt)},
                                            {QStringLiteral("invamt"), money(m.invAmt)},
                                            {QStringLiteral("recamt"), money(m.recAmt)},
                                            {QStringLiteral("leftamt"), left},
                                            {QStringLiteral("compid"), compid}});
    }
    db.exec(sdText(kSetReceivable),
            {{QStringLiteral("cust33"), money(receivable)}, {QStringLiteral("custid"), custid}});
}

void registerSdReceivables() {
    auto& registry = db::ServerRegistry::instance();
    registry.add({QStringLiteral("AR_OrdInit2Cust"),
                  {{QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input},
                   {QStringLiteral("@yyyymm"), ParamType::Text, 6, ParamDir::Input},
                   {QStringLiteral("@custid"), ParamType::Text, 12, ParamDir::Input},
                   {QStringLiteral("@saleqty"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@saleamt"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@recamt"), ParamType::Number, 0, ParamDir::Input},
                   {QStringLiteral("@flag"), ParamType::Text, 3, ParamDir::Input}},
                  openingToCustomer});
    const std::vector<db::ParamSpec> period{{QStringLiteral("@bdate"), ParamType::Date, 0, ParamDir::Input},
                                            {QStringLiteral("@edate"), ParamType::Date, 0, ParamDir::Input},
                                            {QStringLiteral("@ordid"), ParamType::Text, 12, ParamDir::Input}};
    registry.add({QStringLiteral("AR_ShipCheckList"), period, shipCheckList});
    registry.add({QStringLiteral("AR_ShipCheckGroup"), period, shipCheckGroup});
    registerAuditAction(QStringLiteral("收款作业"), receivableAudit(QStringLiteral("AR_Rec"), true));
    for (const QString& caption : {QStringLiteral("开票作业"), QStringLiteral("业务发票申请")})
        registerAuditAction(caption, receivableAudit(QStringLiteral("AR_Inv"), false));
    freezeSaleConfirm();
}

}  // namespace torva::server::procs
