#pragma once
// Turns a portable statement into the text one engine receives: two-part aliases, the
// portable functions, LIKE, and ":name" placeholders. Quoted texts and comments are kept.
#include "framework/db/types.h"

#include <QStringList>

namespace torva::db {

struct TranslatedSql {
    QString text;
    QStringList placeholders;  // PostgreSQL: the name of $1, $2, ... in order
};

struct SqlTarget {
    Engine engine = Engine::SQLite;
    QString sysSchema;  // PostgreSQL schema names standing for VuzSys / VuzDb
    QString bizSchema;
};

TranslatedSql translateSql(const QString& sql, const SqlTarget& target);
// True when the text holds more than one statement (a ";" outside quotes followed by more text).
bool hasSeveralStatements(const QString& sql);
// A schema or table name as an identifier: lower-case and bare when it can be, quoted otherwise.
QString sqlIdentifier(const QString& name);
// True for a name that may be pasted into a statement as it stands: ASCII letters, digits and
// underscores, not starting with a digit, qualified at most once ("VuzDb.pub_unit"). Names that
// come from configuration (numbering rules, audit actions) are checked with it.
bool isPlainIdentifier(const QString& name);

}  // namespace torva::db
