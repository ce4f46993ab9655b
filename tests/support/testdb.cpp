/*
 * Builds the schema and seed once per test program and hands each test a cheap copy. A global
 * gtest environment makes the template before the first test and removes it after the last; the
 * fixture then copies it, writes a sys.ini for the copy and connects a data module through that
 * file. Whether the copies are SQLite files or PostgreSQL databases is decided by one environment
 * variable, asked again at each step.
 */
#include "tests/support/testdb.h"

#include "framework/core/inicipher.h"
#include "framework/core/inifile.h"
#include "framework/core/passwords.h"
#include "server/periods.h"
#include "server/server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace torva::test {

namespace {

QTemporaryDir* templateDir = nullptr;
QString templateDatabase;
// Counts over the whole test program, not per test, so no two copies share a name.
int copies = 0;

db::ConnectionSettings pgBase() {
    db::ConnectionSettings s;
    s.server = QString::fromUtf8(qgetenv("TORVA_TEST_PG"));
    s.user = qEnvironmentVariable("TORVA_TEST_PG_USER", QStringLiteral("postgres"));
    s.password = qEnvironmentVariable("TORVA_TEST_PG_PASSWORD");
    s.sysDb = QStringLiteral("REZOZO");
    s.bizDb = QStringLiteral("ZIVIR");
    return s;
}

// Runs one statement on the server's maintenance database.
void pgAdmin(const QString& sql) {
    const db::ConnectionSettings s = pgBase();
    const QString name = QStringLiteral("torva-test-admin");
    QString error;
    {
        // The inner block ends the connection and query objects before removeDatabase, which Qt
        // wants unused by then. The error text is kept outside, so the throw comes after the
        // clean-up.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const qsizetype colon = s.server.lastIndexOf(QLatin1Char(':'));
        admin.setHostName(colon > 0 ? s.server.left(colon) : s.server);
        admin.setPort(colon > 0 ? s.server.mid(colon + 1).toInt() : 5432);
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(s.user);
        admin.setPassword(s.password);
        if (!admin.open()) {
            error = admin.lastError().text();
        } else {
            QSqlQuery q(admin);
            if (!q.exec(sql))
                error = q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw db::DbError(error, sql, QStringLiteral("test admin"));
}

void buildTemplate() {
    server::BuildOptions options;
    options.versionText = QStringLiteral(TORVA_VERSION_TEXT);
    // Still without a place at this point: the database name or folder is made and filled in
    // below.
    db::ConnectionSettings s = templateSettings();
    if (onPostgres()) {
        // The process id keeps test programs running at the same time apart.
        templateDatabase = QStringLiteral("torva_tpl_%1").arg(QCoreApplication::applicationPid());
        s.pgDatabase = templateDatabase;
        pgAdmin(QStringLiteral("drop database if exists ") + templateDatabase);
    } else {
        templateDir = new QTemporaryDir;
        s.server = templateDir->path();
    }
    server::createDatabases(s, options);
    {
        db::Connection biz(db::Database::Business);
        biz.open(s);
        const int year = QDate::currentDate().year();
        server::seedPeriods(biz, year);
        // Next year is seeded too, so dates that run past New Year still find their periods.
        server::seedPeriods(biz, year + 1);
    }
    // Both connections are local and gone when this function returns; PostgreSQL refuses to copy a
    // template database that has other sessions on it.
    db::Connection sys(db::Database::System);
    sys.open(s);
    sys.exec(QStringLiteral("insert into SYS_users (userid, Username, deptid, roleid, Password) "
                            "values ('0001', '系统管理员', '', '1', :hash)"),
             {{QStringLiteral("hash"), core::hashPassword(QString::fromLatin1(kAdminPassword))}});
}

class TemplateEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::printf("Test databases: %s\n", onPostgres() ? "PostgreSQL" : "SQLite (TORVA_TEST_PG not set)");
        try {
            buildTemplate();
        } catch (const db::DbError& e) {
            // No test could run without the template, so the whole program stops here instead of
            // failing test by test.
            std::fprintf(stderr, "building the template databases failed: %s\n", qUtf8Printable(e.details()));
            std::abort();
        }
    }
    void TearDown() override {
        if (onPostgres() && !templateDatabase.isEmpty()) {
            // A failed drop leaves a stray database behind but does not change the test results.
            try {
                pgAdmin(QStringLiteral("drop database if exists ") + templateDatabase);
            } catch (const db::DbError&) {
            }
        }
        // Null on PostgreSQL, where delete does nothing; on SQLite it removes the folder with both
        // files.
        delete templateDir;
        templateDir = nullptr;
    }
};

// Runs during static initialisation, so the environment is known to gtest before the tests start;
// gtest owns and deletes it.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new TemplateEnvironment);
    return true;
}();

}  // namespace

void dropPgDatabase(const QString& name) {
    pgAdmin(QStringLiteral("drop database if exists %1 with (force)").arg(name));
}

bool onPostgres() {
    // A variable that is set but empty counts as not set and selects SQLite.
    return !qgetenv("TORVA_TEST_PG").isEmpty();
}

db::ConnectionSettings templateSettings() {
    db::ConnectionSettings s = onPostgres() ? pgBase() : db::ConnectionSettings{};
    if (!onPostgres()) {
        s.sysDb = QStringLiteral("REZOZO");
        s.bizDb = QStringLiteral("ZIVIR");
        if (templateDir)
            s.server = templateDir->path();
    } else {
        s.pgDatabase = templateDatabase;
    }
    return s;
}

// The order matters: the folder takes the SQLite copies and sys.ini, and connectedDm() writes the
// settings that freshDatabases() returned.
void DbTest::SetUp() {
    (void)registered;
    dir_ = std::make_unique<QTemporaryDir>();
    user = std::make_unique<ScriptedUser>();
    settings = freshDatabases();
    dm = connectedDm();
}

void DbTest::TearDown() {
    // The data module goes first, as it holds connections to the databases dropped below; force
    // ends sessions that are still open.
    dm.reset();
    user.reset();
    for (const QString& name : pgDatabases_) {
        try {
            pgAdmin(QStringLiteral("drop database if exists ") + name + QStringLiteral(" with (force)"));
        } catch (const db::DbError&) {
        }
    }
    dir_.reset();
}

// With process id 4711, the third copy is the database torva_t_4711_3, or on SQLite the folder db3
// with REZOZO.db and ZIVIR.db in it. A test may ask for more copies; TearDown drops the PostgreSQL
// ones by the list kept here.
db::ConnectionSettings DbTest::freshDatabases() {
    db::ConnectionSettings s = templateSettings();
    if (onPostgres()) {
        const QString name =
            QStringLiteral("torva_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++copies);
        pgAdmin(QStringLiteral("create database %1 template %2").arg(name, templateDatabase));
        pgDatabases_ << name;
        s.pgDatabase = name;
        return s;
    }
    const QString target = QDir(dir_->path()).filePath(QStringLiteral("db%1").arg(++copies));
    QDir().mkpath(target);
    for (const QString& db : {s.sysDb, s.bizDb})
        QFile::copy(QDir(s.server).filePath(db + QStringLiteral(".db")),
                    QDir(target).filePath(db + QStringLiteral(".db")));
    s.server = target;
    return s;
}

void DbTest::writeSysIni(const db::ConnectionSettings& s) {
    core::IniFile ini(QDir(dir_->path()).filePath(QStringLiteral("sys.ini")));
    const QString link = QStringLiteral("DBLINK");
    ini.writeString(link, QStringLiteral("IP"), core::encryptIniText(s.server, {}));
    ini.writeString(link, QStringLiteral("SYSDB"), core::encryptIniText(s.sysDb, {}));
    ini.writeString(link, QStringLiteral("BIZDB"), core::encryptIniText(s.bizDb, {}));
    ini.writeString(link, QStringLiteral("SA"), core::encryptIniText(s.user, {}));
    ini.writeString(link, QStringLiteral("PWD"), core::encryptIniText(s.password, {}));
    // Kept as plain text, unlike the values above, and left out on SQLite.
    if (onPostgres())
        ini.writeString(link, QStringLiteral("PGDATABASE"), s.pgDatabase);
}

// Connects by way of sys.ini, so reading the file is exercised as well. The login is set by hand
// without a password check; user 0001 is the row buildTemplate() inserted.
std::unique_ptr<core::Tdm> DbTest::connectedDm() {
    writeSysIni(settings);
    auto d = std::make_unique<core::Tdm>(nullptr, QDir(dir_->path()).filePath(QStringLiteral("sys.ini")));
    d->ReadSettings();
    d->conSys.open(d->linkSettings());
    d->dbcon.open(d->linkSettings());
    d->LoggedIn = true;
    d->UserID = QStringLiteral("0001");
    d->UserName = QStringLiteral("系统管理员");
    d->RoleID = 1;
    d->CompID = QStringLiteral("01");
    d->FactID = QStringLiteral("01");
    d->FactProp = 1;
    return d;
}

}  // namespace torva::test
