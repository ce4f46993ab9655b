#include "server/server.h"

#include "framework/db/sqltext.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>
#include <utility>

namespace torva::server {

namespace {

using db::Connection;
using db::Database;
using db::DbError;
using db::Engine;

QStringList scripts(const QString& folder) {
    QDir dir(folder);
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QString readScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("读不到脚本 ") + path);
    return QString::fromUtf8(file.readAll());
}

// Statements end with ";" at the end of a line; comment lines are dropped.
QStringList statements(const QString& script) {
    QStringList out;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            out << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// Top-level comma-separated parts of a column list.
QStringList splitColumns(const QString& body) {
    QStringList parts;
    int depth = 0;
    QString part;
    for (QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            parts << part.trimmed();
            part.clear();
            continue;
        }
        part += c;
    }
    if (!part.trimmed().isEmpty())
        parts << part.trimmed();
    return parts;
}

bool isConstraint(const QString& part) {
    static const QRegularExpression re(QStringLiteral("^(primary|unique|constraint|foreign|check)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(part).hasMatch();
}

// Replaces each match of `word` in `sql` by what `by` makes of it.
void replaceMatches(QString& sql, const QRegularExpression& word,
                    const std::function<QString(const QRegularExpressionMatch&)>& by) {
    QString out;
    qsizetype from = 0;
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += sql.mid(from, m.capturedStart() - from) + by(m);
        from = m.capturedEnd();
    }
    sql = out + sql.mid(from);
}

// The time of day "HH:mm" captured at `hour` and the group after it, midnight when there is none.
QTime capturedTime(const QRegularExpressionMatch& m, int hour) {
    return m.captured(hour).isEmpty() ? QTime(0, 0)
                                      : QTime(m.captured(hour).toInt(), m.captured(hour + 1).toInt());
}

// Seed rows dated relative to the day they are loaded: @PREVMONTH is last month as yyyyMM,
// @FIRSTDAY_PREVMONTH and @LASTDAY_PREVMONTH its first and last day as date-time text; the same
// words with PREV2MONTH name the month before it, PREV3MONTH and PREV4MONTH the two before that,
// THISMONTH the month of the day itself. A first or last day may take +n days and then, after one
// blank, a time of day: "@FIRSTDAY_PREVMONTH+4 08:30" is the fifth day of last month at 08:30.
void replaceMonthWords(QString& sql) {
    if (!sql.contains(QLatin1String("MONTH")))
        return;
    static const QRegularExpression day(QStringLiteral(
        "@(FIRSTDAY|LASTDAY)_(PREV[234]?MONTH|THISMONTH)(?:\\+(\\d+))?(?: ([0-2]\\d):([0-5]\\d))?"));
    static const QRegularExpression month(QStringLiteral("@(PREV[234]?MONTH|THISMONTH)"));
    const QDate today = QDate::currentDate();
    const auto firstOf = [&today](const QString& name) {
        const int back = name == QLatin1String("THISMONTH")   ? 0
                         : name == QLatin1String("PREVMONTH") ? 1
                                                              : name.at(4).digitValue();
        return QDate(today.year(), today.month(), 1).addMonths(-back);
    };
    replaceMatches(sql, day, [&](const QRegularExpressionMatch& m) -> QString {
        const QDate first = firstOf(m.captured(2));
        const QDate date =
            m.captured(1) == QLatin1String("FIRSTDAY") ? first : first.addMonths(1).addDays(-1);
        return date.addDays(m.captured(3).toInt()).toString(QStringLiteral("yyyy-MM-dd ")) +
               capturedTime(m, 4).toString(QStringLiteral("HH:mm:ss"));
    });
    replaceMatches(sql, month, [&](const QRegularExpressionMatch& m) -> QString {
        return firstOf(m.captured(1)).toString(QStringLiteral("yyyyMM"));
    });
}

// @TODAY is the day the rows are loaded as date-time text; @TODAY+n and @TODAY-n are n days later
// or earlier. A time of day may follow after one blank, "@TODAY-1 14:30", for that minute of the day.
void replaceDayWords(QString& sql) {
    if (!sql.contains(QLatin1String("@TODAY")))
        return;
    static const QRegularExpression word(QStringLiteral("@TODAY([+-]\\d+)?(?: ([0-2]\\d):([0-5]\\d))?"));
    replaceMatches(sql, word, [](const QRegularExpressionMatch& m) -> QString {
        return QDate::currentDate().addDays(m.captured(1).toInt()).toString(QStringLiteral("yyyy-MM-dd ")) +
               capturedTime(m, 2).toString(QStringLiteral("HH:mm:ss"));
    });
}

void applyScript(Connection& c, const QString& script, const BuildOptions& options) {
    static const QRegularExpression table(
        QStringLiteral("^create\\s+table\\s+(\\w+)\\s*\\((.*)\\)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression view(
        QStringLiteral("^create\\s+view\\s+(\\w+)\\s+as\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression index(
        QStringLiteral("^create\\s+(unique\\s+)?index\\s+if\\s+not\\s+exists\\s+(\\w+)\\s+(on\\s+.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QString alias = db::aliasOf(c.database());
    const bool sqlite = c.engine() == Engine::SQLite;
    for (QString sql : statements(script)) {
        sql = portableTypes(sql, c.engine());
        sql.replace(QLatin1String("@VERSION"), options.versionText);
        replaceMonthWords(sql);
        replaceDayWords(sql);
        if (const auto m = table.match(sql); m.hasMatch()) {
            const QString name = m.captured(1);
            const db::TableInfo& info = c.tableInfo(alias + QLatin1Char('.') + name);
            if (!info.exists()) {
                c.exec(QStringLiteral("create table %1.%2 (%3)").arg(alias, name, m.captured(2)));
            } else {
                for (const QString& part : splitColumns(m.captured(2))) {
                    if (isConstraint(part))
                        continue;
                    // A quoted name (one starting with a digit) is compared without its quotes.
                    const QString column = part.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('"'));
                    if (info.columns.contains(column, Qt::CaseInsensitive))
                        continue;
                    c.exec(QStringLiteral("alter table %1.%2 add column %3").arg(alias, name, part));
                }
            }
            c.forgetTableInfo();
        } else if (const auto v = view.match(sql); v.hasMatch()) {
            c.exec(QStringLiteral("drop view if exists %1.%2").arg(alias, v.captured(1)));
            c.exec(QStringLiteral("create view %1.%2 as %3").arg(alias, v.captured(1), v.captured(2)));
        } else if (const auto i = index.match(sql); i.hasMatch() && sqlite) {
            c.exec(QStringLiteral("create %1index if not exists %2.%3 %4")
                       .arg(i.captured(1), alias, i.captured(2), i.captured(3)));
        } else {
            c.exec(sql);
        }
    }
}

void applyFolder(Connection& c, const QString& folder, const BuildOptions& options) {
    for (const QString& file : scripts(folder)) {
        try {
            applyScript(c, readScript(file), options);
        } catch (const DbError& e) {
            throw DbError(e.message(), e.sql(), QFileInfo(file).fileName());
        }
    }
}

// Columns of the business database that a later build names otherwise. On upgrade the old column's
// values move into the new one where that is empty, and the old column is dropped; a column
// without a new name is only dropped. The new columns come from the schema scripts.
struct MovedColumn {
    const char* table;
    const char* from;
    const char* to;
};
constexpr MovedColumn kMovedColumns[] = {{"Dm_Material", "matname", "mCnName"},
                                         {"Dm_Material", "matspec", "matSP"},
                                         {"Dm_Material", "factid", nullptr}};

void moveColumns(Connection& c) {
    const QString alias = db::aliasOf(c.database());
    for (const MovedColumn& m : kMovedColumns) {
        const QString table = alias + QLatin1Char('.') + QLatin1String(m.table);
        const db::TableInfo& info = c.tableInfo(table);
        const QString from = QLatin1String(m.from);
        if (!info.exists() || !info.columns.contains(from, Qt::CaseInsensitive))
            continue;
        if (m.to) {
            const QString to = QLatin1String(m.to);
            c.exec(QStringLiteral("update %1 set %2 = %3 where coalesce(%2, '') = ''").arg(table, to, from));
        }
        c.exec(QStringLiteral("alter table %1 drop column %2").arg(table, from));
        c.forgetTableInfo();
    }
}

// Keys that a later build gives a business table which had none. An upgrade that finds rows
// sharing a key stops before either database changes, its message naming the first such rows (the
// key's values, then their count, fill its %1, %2, ...), so nothing is dropped. Otherwise the
// table gets its primary key; SQLite, which cannot add one, moves the rows into a keyed table of
// the same columns.
struct AddedKey {
    const char* table;
    const char* columns;
    const char16_t* duplicates;
};
constexpr AddedKey kAddedKeys[] = {
    {"MM_Calcb", "calcid, matid",
     u"结算单 %1 的原料 %2 有 %3 行结算明细，升级停止：请先删去多余的行，再升级"}};

bool lacksKey(Connection& c, const AddedKey& k) {
    const db::TableInfo& info =
        c.tableInfo(db::aliasOf(c.database()) + QLatin1Char('.') + QLatin1String(k.table));
    return info.exists() && info.primaryKey.isEmpty();
}

void checkAddedKeys(Connection& biz) {
    for (const AddedKey& k : kAddedKeys) {
        if (!lacksKey(biz, k))
            continue;
        const QString columns = QLatin1String(k.columns);
        const db::ResultSet shared = biz.select(
            QStringLiteral(
                "select %1, count(*) from %2.%3 group by %1 having count(*) > 1 order by %1 limit 1")
                .arg(columns, db::aliasOf(biz.database()), QLatin1String(k.table)));
        if (shared.rows.empty())
            continue;
        QString message = QString::fromUtf16(k.duplicates);
        for (const QVariant& value : shared.rows[0]) message = message.arg(value.toString());
        throw DbError(message, {}, QStringLiteral("upgrade ") + QLatin1String(k.table));
    }
}

void addKeys(Connection& c) {
    const QString alias = db::aliasOf(c.database());
    for (const AddedKey& k : kAddedKeys) {
        if (!lacksKey(c, k))
            continue;
        const QString name = QLatin1String(k.table);
        const QString table = alias + QLatin1Char('.') + name;
        const QString columns = QLatin1String(k.columns);
        if (c.engine() == Engine::PostgreSQL) {
            c.exec(QStringLiteral("alter table %1 add primary key (%2)").arg(table, columns));
        } else {
            const db::ResultSet defs = c.select(
                QStringLiteral(
                    R"(select name, type, "notnull", dflt_value from pragma_table_info(:t, :s) order by cid)"),
                {{QStringLiteral("t"), name}, {QStringLiteral("s"), alias}});
            QStringList parts, names;
            for (const db::Row& d : defs.rows) {
                const QString column = QLatin1Char('"') + d[0].toString() + QLatin1Char('"');
                QString part = column + QLatin1Char(' ') + d[1].toString();
                if (d[2].toInt() != 0)
                    part += QStringLiteral(" not null");
                if (!d[3].isNull())
                    part += QStringLiteral(" default ") + d[3].toString();
                parts << part;
                names << column;
            }
            const QString keyed = table + QStringLiteral("_keyed");
            const QString list = names.join(QStringLiteral(", "));
            c.exec(QStringLiteral("create table %1 (%2, primary key (%3))")
                       .arg(keyed, parts.join(QStringLiteral(", ")), columns));
            c.exec(QStringLiteral("insert into %1 (%2) select %2 from %3").arg(keyed, list, table));
            c.exec(QStringLiteral("drop table %1").arg(table));
            c.exec(QStringLiteral("alter table %1 rename to %2").arg(keyed, name));
        }
        c.forgetTableInfo();
    }
}

void ensureSqliteFolder(const db::ConnectionSettings& settings) {
    if (!QDir().mkpath(settings.sqliteFolder()))
        throw DbError(QStringLiteral("不能建立数据目录 ") + settings.sqliteFolder());
}

// Runs `work` on a connection to the server's maintenance database; its error, or the connection's,
// is thrown with the server's message and `place`.
void onMaintenanceDatabase(const db::ConnectionSettings& settings, const QString& place,
                           const std::function<QString(QSqlDatabase&)>& work) {
    const QString name = QStringLiteral("torva-admin-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const QString server = settings.server.trimmed();
        const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
        admin.setHostName(colon > 0 ? server.left(colon) : server);
        admin.setPort(colon > 0 ? server.mid(colon + 1).toInt() : 5432);
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(settings.user);
        admin.setPassword(settings.password);
        admin.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(settings.timeoutSeconds));
        error = admin.open() ? work(admin) : admin.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw DbError(error, {}, place);
}

// Creates the server database when missing and both schemas in it.
void ensurePgDatabase(const db::ConnectionSettings& settings) {
    onMaintenanceDatabase(settings, QStringLiteral("create database"), [&](QSqlDatabase& admin) {
        QSqlQuery q(admin);
        q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
        q.addBindValue(settings.pgDatabase);
        if (q.exec() && !q.next() &&
            !q.exec(QStringLiteral("create database ") + db::sqlIdentifier(settings.pgDatabase)))
            return q.lastError().text();
        return QString();
    });
}

void openPair(const db::ConnectionSettings& settings, Connection& sys, Connection& biz, bool create) {
    if (settings.engine() == Engine::SQLite) {
        ensureSqliteFolder(settings);
    } else if (create) {
        ensurePgDatabase(settings);
    }
    sys.open(settings, create);
    if (settings.engine() == Engine::PostgreSQL) {
        for (Database d : {Database::System, Database::Business})
            sys.exec(QStringLiteral("create schema if not exists ") +
                     db::sqlIdentifier(settings.schemaName(d)));
    }
    biz.open(settings, create);
}

constexpr char16_t kTemplateExistsSql[] =
    uR"(select count(*) from VuzSys.S_Tree_rptTemp where tree_id = :node and rptName = :name)";
constexpr char16_t kTemplateInsertSql[] =
    uR"(insert into VuzSys.S_Tree_rptTemp (tree_id, rptName, ext, rptEntity, updatedate)
        values (:node, :name, :ext, :body, getdate()))";

// Report templates shipped with the program: seed/reports/<menu node>/<name>.<ext>, and those of
// the demonstration's nodes under seed/demo/reports. A template already stored under that node and
// name stays as it is, so the users' designs survive upgrades.
void applyReportTemplates(Connection& sys, const QString& folder) {
    const QDir root(folder);
    for (const QString& node : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(root.filePath(node));
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
            const db::Params key{{QStringLiteral("node"), node.toInt()},
                                 {QStringLiteral("name"), file.completeBaseName()}};
            if (sys.scalar(QString::fromUtf16(kTemplateExistsSql), key).toInt() > 0)
                continue;
            QFile in(file.filePath());
            if (!in.open(QIODevice::ReadOnly))
                throw DbError(QStringLiteral("读不到报表模板 ") + file.filePath());
            db::Params row = key;
            row.set(QStringLiteral("ext"), file.suffix());
            row.set(QStringLiteral("body"), in.readAll());
            sys.exec(QString::fromUtf16(kTemplateInsertSql), row);
        }
    }
}

constexpr char16_t kBranchSql[] =
    uR"(select NodeID from VuzSys.S_Tree where Text = :text and coalesce(ParentID, 0) = 0)";
constexpr char16_t kBranchChartExistsSql[] =
    uR"(select count(*) from VuzSys.S_Tree_Flow where tree_id = :node)";
constexpr char16_t kBranchChartInsertSql[] =
    uR"(insert into VuzSys.S_Tree_Flow (tree_id, flowName, Chart, BkColor)
        values (:node, :name, :chart, :color))";

// Branch charts shipped as files: <folder>/<branch text>.flc, stored for the top-level menu branch
// of that text with the chart's fill colour beside it (0x00BBGGRR, as the chart screens keep it).
// A branch that already has a chart keeps it, so charts drawn on the administration screen
// survive upgrades; a file naming no branch is passed over.
void applyBranchCharts(Connection& sys, const QString& folder) {
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({QStringLiteral("*.flc")}, QDir::Files, QDir::Name)) {
        const QVariant node =
            sys.scalar(QString::fromUtf16(kBranchSql), {{QStringLiteral("text"), file.completeBaseName()}});
        if (!node.isValid() || node.isNull())
            continue;
        const db::Params branch{{QStringLiteral("node"), node}};
        if (sys.scalar(QString::fromUtf16(kBranchChartExistsSql), branch).toInt() > 0)
            continue;
        QFile in(file.filePath());
        if (!in.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("读不到流程图 ") + file.filePath());
        const QByteArray chart = in.readAll();
        const QString color =
            QJsonDocument::fromJson(chart).object().value(QLatin1String("color")).toString();
        const uint rgb = color.mid(1).toUInt(nullptr, 16);
        const int value = int(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
        db::Params row = branch;
        row.set(QStringLiteral("name"), file.completeBaseName());
        row.set(QStringLiteral("chart"), chart);
        row.set(QStringLiteral("color"), value);
        sys.exec(QString::fromUtf16(kBranchChartInsertSql), row);
    }
}

// A demonstration user has no password of its own: it takes the administrator's hash, so no
// account of the demonstration logs in with an empty password. Before the administrator exists (a
// new database), torva-db init does the same once it has set the administrator's password.
void giveDemoUsersTheAdministratorsPassword(Connection& sys) {
    sys.exec(QStringLiteral(
        "update SYS_users set Password = (select a.Password from SYS_users a where a.userid = '0001') "
        "where coalesce(Password, '') = '' and exists (select 1 from SYS_users a where a.userid = '0001' "
        "and coalesce(a.Password, '') <> '')"));
}

}  // namespace

QString portableTypes(QString sql, Engine engine) {
    const bool pg = engine == Engine::PostgreSQL;
    sql.replace(QLatin1String("@AUTOID"),
                pg ? QStringLiteral("integer generated by default as identity primary key")
                   : QStringLiteral("integer primary key autoincrement"));
    sql.replace(QLatin1String("@DATETIME"), pg ? QStringLiteral("timestamp(3)") : QStringLiteral("datetime"));
    sql.replace(QLatin1String("@BLOB"), pg ? QStringLiteral("bytea") : QStringLiteral("blob"));
    return sql;
}

bool schemaPresent(Connection& sys) {
    return sys.tableInfo(QStringLiteral("VuzSys.SYS_users")).exists();
}

void applySchema(Connection& sys, Connection& biz, const BuildOptions& options) {
    checkAddedKeys(biz);
    for (auto* pair : {&sys, &biz}) {
        Connection& c = *pair;
        const QString folder =
            c.database() == Database::System ? QStringLiteral("sys") : QStringLiteral("biz");
        db::Transaction t(c);
        if (c.database() == Database::Business)
            addKeys(c);  // before the scripts, whose indexes a rebuilt table would lose
        applyFolder(c, QStringLiteral(":/server/schema/") + folder, options);
        if (c.database() == Database::Business)
            moveColumns(c);
        applyFolder(c, QStringLiteral(":/server/seed/") + folder, options);
        if (options.demo)
            applyFolder(c, QStringLiteral(":/server/seed/demo/") + folder, options);
        if (options.demo && c.database() == Database::System)
            giveDemoUsersTheAdministratorsPassword(c);
        if (c.database() == Database::System) {
            applyReportTemplates(c, QStringLiteral(":/server/seed/reports"));
            // The branch charts are the demonstration's: a real site draws its own on 业务流程图.
            if (options.demo) {
                applyReportTemplates(c, QStringLiteral(":/server/seed/demo/reports"));
                applyBranchCharts(c, QStringLiteral(":/server/seed/demo/flow"));
            }
        }
        t.commit();
        c.forgetTableInfo();
    }
}

void createDatabases(const db::ConnectionSettings& settings, const BuildOptions& options) {
    Connection sys(Database::System), biz(Database::Business);
    openPair(settings, sys, biz, true);
    if (schemaPresent(sys))
        throw DbError(QStringLiteral("数据库已经存在，请用 upgrade 升级"));
    applySchema(sys, biz, options);
}

void dropPgDatabase(const db::ConnectionSettings& settings) {
    onMaintenanceDatabase(settings, QStringLiteral("drop database"), [&](QSqlDatabase& admin) {
        QSqlQuery q(admin);
        q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
        q.addBindValue(settings.pgDatabase);
        if (q.exec() && q.next() &&
            !q.exec(
                QStringLiteral("drop database %1 with (force)").arg(db::sqlIdentifier(settings.pgDatabase))))
            return q.lastError().text();
        return QString();
    });
}

void upgradeDatabases(const db::ConnectionSettings& settings, const BuildOptions& options) {
    Connection sys(Database::System), biz(Database::Business);
    openPair(settings, sys, biz, false);
    applySchema(sys, biz, options);
}

}  // namespace torva::server
