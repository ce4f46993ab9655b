// torva-db: creates and upgrades the two databases of the system.
//
//   torva-db init [--demo] [options]     new databases with schema, seed and the first administrator
//   torva-db upgrade [--demo] [options]  brings existing databases to this build's schema
//
// Options: --server S (empty or a folder: embedded files; host[:port]: a server), --sysdb N,
// --bizdb N, --user U, --pgdatabase D, --admin-password-file F; for init also the account-set
// parameters --store-enable 0|1 (storage locations, DM_Store_Enable) and --batch-type 1..5
// (DM_BatchNumber_Type), which cannot be changed once the account set is in use. Without options the values
// of sys.ini beside this program are used, else the embedded files in data/ beside it. A server password
// comes from TORVA_DB_PASSWORD, never from the command line. The administrator's password comes from
// TORVA_ADMIN_PASSWORD, the file, a prompt on the terminal, or is generated and printed once.
#include "framework/core/Udm.h"
#include "framework/core/passwords.h"
#include "server/periods.h"
#include "server/server.h"
#include "tools/demoplants.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

namespace {

using torva::core::Tdm;

QString promptHidden(const char* prompt) {
    std::fprintf(stderr, "%s", prompt);
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::string line;
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::fprintf(stderr, "\n");
    return QString::fromStdString(line);
}

QString generatedPassword() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString out;
    for (int i = 0; i < 14; ++i) out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

QString administratorPassword(const QString& file) {
    if (const QByteArray env = qgetenv("TORVA_ADMIN_PASSWORD"); !env.isEmpty())
        return QString::fromUtf8(env);
    if (!file.isEmpty()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the password file");
        return QString::fromUtf8(f.readAll()).section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    if (isatty(STDIN_FILENO)) {
        for (;;) {
            const QString first = promptHidden("Password of the first administrator (user 0001): ");
            const QString second = promptHidden("Repeat it: ");
            if (!first.trimmed().isEmpty() && first == second)
                return first.trimmed();
            std::fprintf(stderr, "The two entries differ or are empty; try again.\n");
        }
    }
    const QString generated = generatedPassword();
    std::printf(
        "The first administrator is user 0001 with the password: %s\n"
        "It is shown only this once; change it after the first login.\n",
        qPrintable(generated));
    return generated;
}

// The deployment key for credentials of other systems, created once beside the data folder.
void ensureKeyFile(const QString& path) {
    if (QFileInfo::exists(path))
        return;
    unsigned char key[32];
    randombytes_buf(key, sizeof key);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the key file");
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(reinterpret_cast<const char*>(key), sizeof key);
    sodium_memzero(key, sizeof key);
}

// The demonstration's branch charts also go beside the data as the local chart files that the menu
// reads in its "my" mode, flow/<branch text>.flc; a file already there is the site's own and stays.
void writeDemoChartFiles(const QString& folder) {
    QDir().mkpath(folder);
    for (const QFileInfo& chart :
         QDir(QStringLiteral(":/server/seed/demo/flow")).entryInfoList(QDir::Files)) {
        QFile out(QDir(folder).filePath(chart.fileName()));
        if (out.exists())
            continue;
        QFile in(chart.filePath());
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0)
            throw std::runtime_error("cannot write the demonstration's chart files");
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("torva-db"));
    if (sodium_init() < 0)
        return 2;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates and upgrades the databases of Torva."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("init or upgrade"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Load the demonstration data."));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Folder or host[:port]."),
                                    QStringLiteral("S"));
    const QCommandLineOption sysdb(QStringLiteral("sysdb"), QStringLiteral("System database name."),
                                   QStringLiteral("N"));
    const QCommandLineOption bizdb(QStringLiteral("bizdb"), QStringLiteral("Business database name."),
                                   QStringLiteral("N"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Server login."),
                                  QStringLiteral("U"));
    const QCommandLineOption pgdb(QStringLiteral("pgdatabase"), QStringLiteral("Server database."),
                                  QStringLiteral("D"));
    const QCommandLineOption pwfile(QStringLiteral("admin-password-file"),
                                    QStringLiteral("File holding the administrator's password."),
                                    QStringLiteral("F"));
    const QCommandLineOption storeEnable(QStringLiteral("store-enable"),
                                         QStringLiteral("Storage locations in use (0 or 1)."),
                                         QStringLiteral("V"));
    const QCommandLineOption batchType(QStringLiteral("batch-type"),
                                       QStringLiteral("Batch mode 1 to 5 (3: no batches)."),
                                       QStringLiteral("N"));
    parser.addOptions({demo, server, sysdb, bizdb, user, pgdb, pwfile, storeEnable, batchType});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    if (command != QLatin1String("init") && command != QLatin1String("upgrade"))
        parser.showHelp(1);
    // The account-set parameters given for a new account set, checked before anything is made.
    std::vector<std::pair<QString, QString>> accountSet;
    if (parser.isSet(storeEnable) || parser.isSet(batchType)) {
        if (command != QLatin1String("init")) {
            std::fprintf(stderr, "torva-db: --store-enable and --batch-type are set only by init\n");
            return 1;
        }
        const QString store = parser.value(storeEnable), batch = parser.value(batchType);
        if (parser.isSet(storeEnable) && store != QLatin1String("0") && store != QLatin1String("1")) {
            std::fprintf(stderr, "torva-db: --store-enable takes 0 or 1\n");
            return 1;
        }
        if (parser.isSet(batchType) &&
            (batch.size() != 1 || batch < QLatin1String("1") || batch > QLatin1String("5"))) {
            std::fprintf(stderr, "torva-db: --batch-type takes 1 to 5\n");
            return 1;
        }
        if (parser.isSet(storeEnable))
            accountSet.emplace_back(QStringLiteral("DM_Store_Enable"), store);
        if (parser.isSet(batchType))
            accountSet.emplace_back(QStringLiteral("DM_BatchNumber_Type"), batch);
    }

    Tdm dm;
    const bool hadIni = QFileInfo::exists(dm.iniPath());
    if (hadIni)
        dm.ReadSettings();
    if (parser.isSet(server))
        dm.LinkIP = parser.value(server);
    if (parser.isSet(sysdb))
        dm.LinkSysDB = parser.value(sysdb);
    if (parser.isSet(bizdb))
        dm.LinkBizDB = parser.value(bizdb);
    if (parser.isSet(user))
        dm.LinkUser = parser.value(user);
    if (parser.isSet(pgdb))
        dm.PgDatabase = parser.value(pgdb);
    if (const QByteArray pw = qgetenv("TORVA_DB_PASSWORD"); !pw.isEmpty())
        dm.LinkPassword = QString::fromUtf8(pw);
    if (dm.LinkSysDB.isEmpty())
        dm.LinkSysDB = QStringLiteral("REZOZO");
    if (dm.LinkBizDB.isEmpty())
        dm.LinkBizDB = QStringLiteral("ZIVIR");
    const torva::db::ConnectionSettings settings = dm.linkSettings();

    torva::server::BuildOptions options;
    options.demo = parser.isSet(demo);
    options.versionText = QStringLiteral(TORVA_VERSION_TEXT);
    try {
        if (command == QLatin1String("init")) {
            torva::server::createDatabases(settings, options);
            {
                torva::db::Connection biz(torva::db::Database::Business);
                biz.open(settings);
                const int year = QDate::currentDate().year();
                torva::server::seedPeriods(biz, year);
                torva::server::seedPeriods(biz, year + 1);
            }
            torva::db::Connection sys(torva::db::Database::System);
            sys.open(settings);
            for (const auto& [name, value] : accountSet)
                sys.exec(
                    QStringLiteral("update SYS_Parm set pValue1 = :value, pUseVal = 1 where pEnName = :name"),
                    {{QStringLiteral("value"), value}, {QStringLiteral("name"), name}});
            const QString hash = torva::core::hashPassword(administratorPassword(parser.value(pwfile)));
            sys.exec(
                QStringLiteral("insert into SYS_users (userid, Username, deptid, roleid, Password) "
                               "values ('0001', :name, '', '1', :hash)"),
                {{QStringLiteral("name"), QStringLiteral("系统管理员")}, {QStringLiteral("hash"), hash}});
            // The demonstration's users log in with the administrator's password; the administrator
            // works in the laboratory (department 04), whose staff the laboratory's screens list.
            if (options.demo) {
                sys.exec(
                    QStringLiteral("update SYS_users set Password = :hash where coalesce(Password, '') = ''"),
                    {{QStringLiteral("hash"), hash}});
                sys.exec(QStringLiteral("update SYS_users set deptid = '04' where userid = '0001'"));
            }
            const QString base = settings.engine() == torva::db::Engine::SQLite
                                     ? QFileInfo(settings.sqliteFolder()).absolutePath()
                                     : QFileInfo(dm.iniPath()).absolutePath();
            ensureKeyFile(QDir(base).filePath(QStringLiteral("secret.key")));
            // The demonstration's two mixers of plant 03 read database files beside the data, and its
            // branch charts are there for the menu's "my" mode.
            if (options.demo) {
                torva::db::Connection biz(torva::db::Database::Business);
                biz.open(settings);
                torva::tools::createDemoPlants(dm, biz, QDir(base).filePath(QStringLiteral("plants")));
                writeDemoChartFiles(QDir(base).filePath(QStringLiteral("flow")));
            }
            if (!hadIni) {
                dm.WriteLinkSettings(dm.LinkIP, dm.LinkSysDB, dm.LinkBizDB, dm.LinkUser, dm.LinkPassword);
                if (settings.engine() == torva::db::Engine::PostgreSQL)
                    dm.ini->writeString(QStringLiteral("DBLINK"), QStringLiteral("PGDATABASE"),
                                        dm.PgDatabase);
            }
            std::printf("Databases created.\n");
        } else {
            torva::server::upgradeDatabases(settings, options);
            std::printf("Databases upgraded.\n");
        }
    } catch (const torva::db::DbError& e) {
        std::fprintf(stderr, "torva-db: %s\n", qUtf8Printable(e.details()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torva-db: %s\n", e.what());
        return 1;
    }
    return 0;
}
