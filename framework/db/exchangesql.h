#pragma once
// Statements of the data-exchange catalogue (Sd_ImportSource): the placeholders "=:#factid#",
// "=:#btdate#" and "=:#etdate#" become bound parameters, and a catalogue row is checked before it
// is stored or run, since its statements are executed as written on this and other plants' servers.
// Used by the exchange procedures and the screens of the direct and the file transfer alike.
#include "framework/db/types.h"

#include <QDate>

namespace torva::db {

class Connection;

struct ExchangeStatement {
    QString sql;      // ":factid", ":btdate", ":etdate" in place of the catalogue's placeholders
    Params params;    // the plant code and the days as yyyyMMdd, for the placeholders present
    QString logText;  // the statement with the values written in, for the transfer log
};

// Binds the plant code and the day range of one transfer into a catalogue statement.
ExchangeStatement bindExchangeStatement(const QString& sql, const QString& factId, const QDate& begin,
                                        const QDate& end);

// A catalogue row as far as the checks need it.
struct ExchangeSource {
    QString tabName, pkName, tsql, dsql, fname;
};

// The reason a catalogue row may not be stored or run, as the user reads it; empty when it may.
// The table must be a business table other than the exchange's own, the transfer query one SELECT,
// the delete statement one DELETE of that table, the key plain column names, the file-name part a
// bare name. Empty statements pass: they move or delete nothing.
QString checkExchangeSource(Connection& business, const ExchangeSource& source);

}  // namespace torva::db
