// tripsave: saves trips on one task sheet through Pd_SaveTrip from its own connection, as a trip
// screen does (its counter follows the number each save returns), and prints each trip's number
// a line, so a test can run several at once against one database.
//
//   tripsave --server S --sysdb N --bizdb N [--pgdatabase D] [--user U]
//            --factid F --shipid N [--count N] [--trucks]
//
// A server password comes from TORVA_DB_PASSWORD, as for torva-db. Trip k carries the quantity
// 1 + (k mod 10) / 10. With --trucks, trip k takes truck T<k> as the dispatch screen sends it
// (only while it is in the plant) and a refused trip prints "refused" instead of its number.
#include "framework/db/storedproc.h"
#include "server/server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

using namespace torva;

namespace {

// Names stand without the '@', which the loop in main adds. A column that the loop gives no value
// is still sent, as a null of its type.
constexpr std::pair<const char*, db::ParamType> kColumns[] = {
    {"formulaid", db::ParamType::Text},   {"formulaid2", db::ParamType::Text},
    {"shipqty", db::ParamType::Number},   {"carid", db::ParamType::Text},
    {"empid", db::ParamType::Text},       {"banji", db::ParamType::Text},
    {"mixqty", db::ParamType::Number},    {"pb22", db::ParamType::Number},
    {"leaveout", db::ParamType::Number},  {"backout", db::ParamType::Number},
    {"adjustqty", db::ParamType::Number}, {"pb27", db::ParamType::Number},
    {"lossqty", db::ParamType::Number},   {"leaveqty", db::ParamType::Number},
    {"backqty", db::ParamType::Number},   {"shiptime", db::ParamType::Date},
    {"atime", db::ParamType::Date},       {"ltime", db::ParamType::Date},
    {"backtime", db::ParamType::Date},    {"pb26", db::ParamType::Number},
    {"pb28", db::ParamType::Number},      {"pb23", db::ParamType::Number},
    {"pb31", db::ParamType::Text},        {"memo", db::ParamType::Text},
    {"updid", db::ParamType::Text},       {"updtime", db::ParamType::Date}};

// Gives the declared length of a text parameter. Columns that are not text fall through to 0, so a
// text column added to kColumns needs its length here as well.
int textSize(const char* column) {
    const QLatin1String c(column);
    if (c == QLatin1String("formulaid") || c == QLatin1String("formulaid2"))
        return 30;
    if (c == QLatin1String("carid") || c == QLatin1String("empid"))
        return 20;
    if (c == QLatin1String("banji") || c == QLatin1String("pb31"))
        return 1;
    if (c == QLatin1String("memo"))
        return 200;
    if (c == QLatin1String("updid"))
        return 50;
    return 0;
}

}  // namespace

// Every trip is one call of Pd_SaveTrip on a single connection. The exit code is 0 when the loop
// runs through, refused trips included, and 1 when a database error ends it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    // Registers an option that takes a value and hands back its name, so the same variable later
    // serves as the key for reading it.
    const auto option = [&](const char* name) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
        return QString::fromLatin1(name);
    };
    const QString server = option("server"), sysDb = option("sysdb"), bizDb = option("bizdb"),
                  pgDatabase = option("pgdatabase"), user = option("user"), factid = option("factid"),
                  shipid = option("shipid"), count = option("count");
    // A bare switch without a value, so it cannot go through the helper above.
    const QString trucks = QStringLiteral("trucks");
    parser.addOption(QCommandLineOption(trucks));
    // Has to follow the last addOption: an option not registered by then is an error, on which
    // process ends the program.
    parser.process(app);

    db::ConnectionSettings settings;
    settings.server = parser.value(server);
    settings.sysDb = parser.value(sysDb);
    settings.bizDb = parser.value(bizDb);
    settings.user = parser.value(user);
    settings.password = qEnvironmentVariable("TORVA_DB_PASSWORD");
    // Set only when given, so that the default in ConnectionSettings otherwise stands.
    if (parser.isSet(pgDatabase))
        settings.pgDatabase = parser.value(pgDatabase);
    // Without --count 200 trips are saved. Text that is not a number converts to 0, and then no
    // trip is saved.
    const int trips = parser.isSet(count) ? parser.value(count).toInt() : 200;

    server::registerProcedures();
    try {
        db::Connection connection(db::Database::Business);
        connection.open(settings);
        // Starts at 0 and afterwards holds the number of the last trip this process saved, which
        // is not the same as k once trips are refused or other processes save to the same sheet.
        qlonglong counter = 0;
        for (int k = 0; k < trips; ++k) {
            // The divisor 10.0 keeps the fraction, which integer division would lose: k = 7 gives
            // 1.7, and k = 10 starts again at 1.0.
            const double qty = 1 + (k % 10) / 10.0;
            // Built anew for each trip, so no parameter carries over from the one before.
            db::StoredProc proc(connection, QStringLiteral("Pd_SaveTrip"));
            proc.addParam(QStringLiteral("@compid"), db::ParamType::Text, 2, db::ParamDir::Input,
                          QStringLiteral("01"));
            proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input,
                          parser.value(factid));
            proc.addParam(QStringLiteral("@shipid"), db::ParamType::Text, 20, db::ParamDir::Input,
                          parser.value(shipid));
            // Goes in as 0 and comes back with the trip's number, which is read after execute.
            proc.addParam(QStringLiteral("@bodyno"), db::ParamType::Integer, 0, db::ParamDir::InputOutput, 0);
            proc.addParam(QStringLiteral("@counter"), db::ParamType::Integer, 0, db::ParamDir::Input,
                          counter);
            proc.addParam(QStringLiteral("@message"), db::ParamType::Text, 100, db::ParamDir::Input,
                          QString());
            for (const auto& [name, type] : kColumns) {
                // Stays null unless a branch below fills it. Without --trucks each trip uses the
                // same truck, C01; with it trip 3 takes T3, so processes running side by side
                // compete for the same trucks.
                QVariant value;
                const QLatin1String c(name);
                if (c == QLatin1String("shipqty") || c == QLatin1String("mixqty"))
                    value = qty;
                else if (c == QLatin1String("carid"))
                    value = parser.isSet(trucks) ? QStringLiteral("T%1").arg(k) : QStringLiteral("C01");
                else if (c == QLatin1String("banji"))
                    value = QStringLiteral("1");
                else if (c == QLatin1String("shiptime") || c == QLatin1String("updtime"))
                    value = QDateTime::currentDateTime();
                proc.addParam(QLatin1Char('@') + QString::fromLatin1(name), type, textSize(name),
                              db::ParamDir::Input, value);
            }
            // 'Y' asks for the check that the truck is in the plant; without --trucks a null goes
            // in.
            proc.addParam(QStringLiteral("@carstate"), db::ParamType::Text, 1, db::ParamDir::Input,
                          parser.isSet(trucks) ? QStringLiteral("Y") : QString());
            // Only a refused truck under --trucks is survivable, and it is recognised by the
            // wording of the message, so a change to that text in the procedure would turn
            // refusals into fatal errors. Anything else is rethrown to the outer handler, which
            // ends the run.
            try {
                proc.execute();
            } catch (const db::DbError& e) {
                if (!parser.isSet(trucks) || !e.message().contains(QStringLiteral("不能重复派车")))
                    throw;
                std::printf("refused\n");
                // Skips the update of the counter, so the next trip is sent with the number of the
                // last successful save.
                continue;
            }
            // Passing the returned number on as the next counter is what makes the loop behave
            // like a screen that stays open between saves.
            counter = proc.value(QStringLiteral("@bodyno")).toLongLong();
            std::printf("%lld\n", counter);
        }
    } catch (const db::DbError& e) {
        // Errors go to stderr, so stdout holds nothing but numbers and refusals for the calling
        // test to read.
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.details()));
        return 1;
    }
    return 0;
}
