/*
 * Joins four connection values into one line of key=value pairs, passing each through the same
 * quoting step.
 */
#include "framework/core/connstring.h"

namespace torva::core {

namespace {

QString quoted(const QString& value) {
    // Values with blanks at either end are quoted too; an empty value stays bare.
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && value.trimmed() == value)
        return value;
    QString v = value;
    // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

}  // namespace

QString connectionString(const QString& server, const QString& database, const QString& user,
                         const QString& password) {
    return QStringLiteral("Data Source=") + quoted(server) + QStringLiteral(";Initial Catalog=") + quoted(database) +
           QStringLiteral(";User ID=") + quoted(user) + QStringLiteral(";Password=") + quoted(password);
}

}  // namespace torva::core
