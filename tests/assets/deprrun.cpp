// deprrun: from its own connection, makes run <prefix><i> of plant F on day D, computes it through
// PAm_CalcDepreciation and, when that was not refused, undoes it again, count times; prints "ok"
// or the refusal a line, so a test can run several at once against one database.
//
//   deprrun --server S --sysdb N --bizdb N [--pgdatabase D] [--user U]
//           --compid C --factid F --day yyyy-MM-dd --prefix P [--count N]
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
                  pgDatabase = option("pgdatabase"), user = option("user"), compid = option("compid"),
                  factid = option("factid"), day = option("day"), prefix = option("prefix"),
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
    const int runs = parser.isSet(count) ? parser.value(count).toInt() : 20;
    const QDateTime date(QDate::fromString(parser.value(day), Qt::ISODate), QTime(0, 0));

    server::registerProcedures();
    try {
        db::Connection connection(db::Database::Business);
        connection.open(settings);
        const auto call = [&](const QString& djbh, int flag) {
            db::StoredProc proc(connection, QStringLiteral("PAm_CalcDepreciation"));
            proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input, djbh);
            proc.addParam(QStringLiteral("@flag"), db::ParamType::Integer, 4, db::ParamDir::Input, flag);
            proc.execute();
        };
        for (int i = 0; i < runs; ++i) {
            const QString djbh = parser.value(prefix) + QString::number(i);
            connection.exec(
                QStringLiteral(
                    "insert into Am_CalcDeprZd (djbh, ddate, factid, compid) values (:d, :day, :f, :c)"),
                {{QStringLiteral("d"), djbh},
                 {QStringLiteral("day"), date},
                 {QStringLiteral("f"), parser.value(factid)},
                 {QStringLiteral("c"), parser.value(compid)}});
            try {
                call(djbh, 2);
            } catch (const db::DbError& e) {  // the procedure's refusal
                std::printf("%s\n", qUtf8Printable(e.message()));
                continue;
            }
            call(djbh, 1);
            std::printf("ok\n");
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.details()));
        return 1;
    }
    return 0;
}
