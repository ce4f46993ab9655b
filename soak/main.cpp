// torva-soak: many workstations at once on one pair of databases, with faults, and the invariants
// checked afterwards (see soak.h; scripts/soak runs it).
//
//   torva-soak [--server HOST:PORT --user U --pgdatabase D] [--workstations N] [--seconds T]
//              [--seed S] [--kill] [--restart-server] [--folder DIR] [--keep]
//
// Without --server the databases are SQLite files in the run's folder (a temporary one unless
// --folder names it). A server password comes from TORVA_DB_PASSWORD. --restart-server tells the
// run that the server is restarted under it (scripts/soak does that to its own server): a
// workstation whose call fails then ends and is started again.
#include "framework/db/sqltext.h"
#include "server/server.h"
#include "soak/soak.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QTemporaryDir>

#include <cstdio>

using namespace torva;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const auto option = [&](const char* name) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
        return QString::fromLatin1(name);
    };
    const auto flag = [&](const char* name) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
        return QString::fromLatin1(name);
    };
    const QString server = option("server"), user = option("user"), pgDatabase = option("pgdatabase"),
                  workstations = option("workstations"), seconds = option("seconds"), seed = option("seed"),
                  folder = option("folder"), workstation = option("workstation"), log = option("log"),
                  until = option("until");
    const QString kill = flag("kill"), restartServer = flag("restart-server"), keep = flag("keep");
    parser.process(app);
    server::registerProcedures();

    if (parser.isSet(workstation)) {
        soak::WorkstationOptions o;
        o.index = parser.value(workstation).toInt();
        o.folder = parser.value(folder);
        o.log = parser.value(log);
        o.until = parser.value(until).toLongLong();
        o.seed = parser.value(seed).toULongLong();
        o.restartServer = parser.isSet(restartServer);
        return soak::runWorkstation(o);
    }

    soak::RunOptions o;
    o.settings.server = parser.value(server);
    o.settings.user = parser.value(user);
    o.settings.password = qEnvironmentVariable("TORVA_DB_PASSWORD");
    o.settings.sysDb = QStringLiteral("soak_sys");
    o.settings.bizDb = QStringLiteral("soak_biz");
    o.settings.pgDatabase =
        parser.isSet(pgDatabase) ? parser.value(pgDatabase) : QStringLiteral("torva_soak");
    if (!db::isPlainIdentifier(o.settings.pgDatabase)) {
        std::fprintf(stderr, "torva-soak: --pgdatabase must be a plain name\n");
        return 2;
    }
    o.workstations = parser.isSet(workstations) ? parser.value(workstations).toInt() : 4;
    o.seconds = parser.isSet(seconds) ? parser.value(seconds).toInt() : 20;
    o.seed =
        parser.isSet(seed) ? parser.value(seed).toULongLong() : quint64(QDateTime::currentMSecsSinceEpoch());
    o.kill = parser.isSet(kill);
    o.restartServer = parser.isSet(restartServer);
    o.keep = parser.isSet(keep);
    if (o.workstations < 1 || o.workstations > 64 || o.seconds < 1) {
        std::fprintf(stderr, "torva-soak: 1 to 64 workstations, at least 1 second\n");
        return 2;
    }
    QTemporaryDir temporary;
    if (parser.isSet(folder)) {
        o.folder = parser.value(folder);
    } else {
        temporary.setAutoRemove(!o.keep);
        o.folder = temporary.path();
    }
    return soak::conduct(o);
}
