// stockdraw: a second workstation of the stock concurrency tests, on its own connection.
//
//   stockdraw --server S --sysdb N --bizdb N [--pgdatabase D] [--user U] --from K
//             (--issues N | --batches N | --toggle N --doc D)
//
// --issues audits the issue documents LL<K> .. LL<K+N-1> through PDm_StockAudit and prints
// "booked" or the refusal for each; --batches draws N receipt batch numbers of factory 03 through
// PDm_CreateBatchNumber and prints them; --toggle audits and un-audits movement document D N times,
// each call booked or refused on its own. A server password comes from TORVA_DB_PASSWORD.
#include "framework/db/storedproc.h"
#include "server/server.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace torva;

// Reads the options, opens one connection and calls a stock procedure in a loop, printing one line
// for each result so that the starting test can collect them. The procedures are registered before
// the connection is used. One of three loops runs: toggle goes first, then issues, and batches is
// used when neither is set. In the first two loops a refused call is printed and the loop goes on.
// An error outside those calls ends the program with exit code 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    // Registers an option that takes a value and hands back its name for later look-ups. All
    // options must be registered before the command line is processed, because an unknown one ends
    // the program there.
    const auto option = [&](const char* name) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
        return QString::fromLatin1(name);
    };
    const QString server = option("server"), sysDb = option("sysdb"), bizDb = option("bizdb"),
                  pgDatabase = option("pgdatabase"), user = option("user"), from = option("from"),
                  issues = option("issues"), batches = option("batches"), toggle = option("toggle"),
                  doc = option("doc");
    parser.process(app);

    db::ConnectionSettings settings;
    settings.server = parser.value(server);
    settings.sysDb = parser.value(sysDb);
    settings.bizDb = parser.value(bizDb);
    settings.user = parser.value(user);
    settings.password = qEnvironmentVariable("TORVA_DB_PASSWORD");
    // Without the option, the settings keep their own default database name.
    if (parser.isSet(pgDatabase))
        settings.pgDatabase = parser.value(pgDatabase);
    // A missing or non-numeric value gives 0, and the same holds for the counts below; a count of
    // 0 makes no calls.
    const int first = parser.value(from).toInt();

    server::registerProcedures();
    try {
        db::Connection connection(db::Database::Business);
        connection.open(settings);
        using db::ParamDir;
        using db::ParamType;
        if (parser.isSet(toggle)) {
            db::StoredProc proc(connection, QStringLiteral("PDm_StockAudit"));
            proc.addParam(QStringLiteral("@djlx"), ParamType::Text, 4, ParamDir::Input, QStringLiteral("TZ"));
            proc.addParam(QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input, parser.value(doc));
            // The flag gets no value here, because the loop sets it before each call.
            proc.addParam(QStringLiteral("@flag"), ParamType::Text, 1, ParamDir::Input);
            proc.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input,
                          QStringLiteral("0002"));
            const int count = parser.value(toggle).toInt();
            // One round is an audit and its reversal, so the loop runs twice the count. A count of
            // 2 sends the flags 1, 0, 1, 0.
            for (int i = 0; i < 2 * count; ++i) {
                proc.setValue(QStringLiteral("@flag"),
                              i % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
                // The catch sits inside the loop, so a refusal takes the place of "booked" and the
                // remaining calls still run. The output therefore has one line for each call.
                try {
                    proc.execute();
                    std::printf("booked\n");
                } catch (const db::DbError& e) {
                    std::printf("%s\n", qUtf8Printable(e.message()));
                }
            }
        } else if (parser.isSet(issues)) {
            db::StoredProc proc(connection, QStringLiteral("PDm_StockAudit"));
            proc.addParam(QStringLiteral("@djlx"), ParamType::Text, 4, ParamDir::Input, QStringLiteral("TZ"));
            proc.addParam(QStringLiteral("@djbh"), ParamType::Text, 30, ParamDir::Input);
            proc.addParam(QStringLiteral("@flag"), ParamType::Text, 1, ParamDir::Input, QStringLiteral("1"));
            proc.addParam(QStringLiteral("@userid"), ParamType::Text, 10, ParamDir::Input,
                          QStringLiteral("0002"));
            const int count = parser.value(issues).toInt();
            for (int i = first; i < first + count; ++i) {
                // The number is padded to three digits: 7 gives LL007. A longer number is not cut,
                // so 1000 gives LL1000.
                proc.setValue(QStringLiteral("@djbh"),
                              QStringLiteral("LL%1").arg(i, 3, 10, QLatin1Char('0')));
                try {
                    proc.execute();
                    std::printf("booked\n");
                } catch (const db::DbError& e) {
                    std::printf("%s\n", qUtf8Printable(e.message()));
                }
            }
        } else {
            db::StoredProc proc(connection, QStringLiteral("PDm_CreateBatchNumber"));
            proc.addParam(QStringLiteral("@compid"), ParamType::Text, 2, ParamDir::Input,
                          QStringLiteral("01"));
            proc.addParam(QStringLiteral("@bnType"), ParamType::Text, 20, ParamDir::Input,
                          QStringLiteral("进货批号"));
            proc.addParam(QStringLiteral("@factid"), ParamType::Text, 2, ParamDir::Input,
                          QStringLiteral("03"));
            proc.addParam(QStringLiteral("@whid"), ParamType::Text, 10, ParamDir::Input, QString());
            const int count = parser.value(batches).toInt();
            for (int i = 0; i < count; ++i) {
                // Each open() runs the procedure again and draws another number, which is read
                // from the first field of the first row. A refusal is not caught here, so it ends
                // the whole run.
                proc.open();
                std::printf("%s\n", qUtf8Printable(proc.results().at(0).rows.at(0).at(0).toString()));
            }
        }
    } catch (const db::DbError& e) {
        // The message goes to the error stream, which keeps it apart from the result lines on
        // standard output.
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.details()));
        return 1;
    }
    return 0;
}
