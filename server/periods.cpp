/*
 * Fills the period table for a whole year by inserting one row per factory and month inside a
 * single transaction.
 */
#include "server/periods.h"

#include <QDate>
#include <QDateTime>

namespace torva::server {

namespace {

constexpr char16_t kFactoriesSql[] = uR"(select compid, factid from pub_factory order by factid)";

// A conflicting row is skipped without an error, so the loop needs no prior check for existing
// months.
constexpr char16_t kInsertPeriodSql[] =
    uR"(insert into SYS_CloseAccount (cayymm, factid, syscode, bdate, edate, closed, compid, updtime)
values (:cayymm, :factid, 'MMS', :bdate, :edate, '0', :compid, :updtime)
on conflict do nothing)";

}  // namespace

int seedPeriods(db::Connection& biz, int year) {
    db::Transaction t(biz);
    const db::ResultSet factories = biz.select(QString::fromUtf16(kFactoriesSql));
    // Read once, so all rows of a run carry the same updtime.
    const QDateTime now = QDateTime::currentDateTime();
    int added = 0;
    for (const db::Row& f : factories.rows) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            // A skipped month contributes 0 to the sum. The end date steps to the next month and
            // one day back: February 2024 gives 29 February.
            added +=
                biz.exec(QString::fromUtf16(kInsertPeriodSql),
                         {{QStringLiteral("cayymm"), first.toString(QStringLiteral("yyyyMM"))},
                          {QStringLiteral("factid"), f[1]},
                          {QStringLiteral("bdate"), QDateTime(first, QTime(0, 0))},
                          {QStringLiteral("edate"), QDateTime(first.addMonths(1).addDays(-1), QTime(0, 0))},
                          {QStringLiteral("compid"), f[0]},
                          {QStringLiteral("updtime"), now}});
        }
    }
    t.commit();
    return added;
}

}  // namespace torva::server
