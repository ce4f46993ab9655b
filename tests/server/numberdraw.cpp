// numberdraw: draws document numbers through CreateMaxNo from its own connection and prints one a
// line, so a test can run several at once against one database.
//
//   numberdraw --server S --sysdb N --bizdb N [--pgdatabase D] [--user U]
//              --caption C --date yyyyMMdd [--factid F] [--count N]
//
// A server password comes from TORVA_DB_PASSWORD, as for torva-db.
#include "framework/db/storedproc.h"
#include "server/server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>

#include <cstdio>

using namespace torva;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const auto option = [&](const char* name) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
        return QString::fromLatin1(name);
    };
    const QString server = option("server"), sysDb = option("sysdb"), bizDb = option("bizdb"),
                  pgDatabase = option("pgdatabase"), user = option("user"), caption = option("caption"),
                  date = option("date"), factid = option("factid"), count = option("count");
    parser.process(app);

    db::ConnectionSettings settings;
    settings.server = parser.value(server);
    settings.sysDb = parser.value(sysDb);
    settings.bizDb = parser.value(bizDb);
    settings.user = parser.value(user);
    settings.password = qEnvironmentVariable("TORVA_DB_PASSWORD");
    if (parser.isSet(pgDatabase))
        settings.pgDatabase = parser.value(pgDatabase);
    const int draws = parser.isSet(count) ? parser.value(count).toInt() : 200;

    server::registerProcedures();
    try {
        db::Connection connection(db::Database::Business);
        connection.open(settings);
        db::StoredProc proc(connection, QStringLiteral("CreateMaxNo"));
        proc.addParam(QStringLiteral("@frmCaption"), db::ParamType::Text, 24, db::ParamDir::Input,
                      parser.value(caption));
        proc.addParam(QStringLiteral("@ddate"), db::ParamType::Date, 0, db::ParamDir::Input,
                      QDate::fromString(parser.value(date), QStringLiteral("yyyyMMdd")));
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 24, db::ParamDir::Input,
                      parser.value(factid));
        proc.addParam(QStringLiteral("@newmaxno"), db::ParamType::Text, 20, db::ParamDir::Output);
        for (int i = 0; i < draws; ++i) {
            proc.execute();
            std::printf("%s\n", qUtf8Printable(proc.value(QStringLiteral("@newmaxno")).toString()));
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.details()));
        return 1;
    }
    return 0;
}
