// fanumberdraw: draws asset numbers through PAm_CreateFaNumber from its own connection and prints
// one a line, so a test can run several at once against one database.
//
//   fanumberdraw --server S --sysdb N --bizdb N [--pgdatabase D] [--user U]
//                --compid C --factid F --bcls B --mcls M [--count N]
//
// A server password comes from TORVA_DB_PASSWORD, as for torva-db.
#include "framework/db/storedproc.h"
#include "server/server.h"

#include <QCommandLineParser>
#include <QCoreApplication>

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
                  pgDatabase = option("pgdatabase"), user = option("user"), compid = option("compid"),
                  factid = option("factid"), bcls = option("bcls"), mcls = option("mcls"),
                  count = option("count");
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
        db::StoredProc proc(connection, QStringLiteral("PAm_CreateFaNumber"));
        proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                      parser.value(compid));
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                      parser.value(factid));
        proc.addParam(QStringLiteral("@bClsID"), db::ParamType::Text, 20, db::ParamDir::Input,
                      parser.value(bcls));
        proc.addParam(QStringLiteral("@mClsID"), db::ParamType::Text, 20, db::ParamDir::Input,
                      parser.value(mcls));
        for (int i = 0; i < draws; ++i) {
            proc.open();
            std::printf("%s\n", qUtf8Printable(proc.results().at(0).rows.at(0).at(0).toString()));
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.details()));
        return 1;
    }
    return 0;
}
