/*
 * Builds the database layer's exception and its log text.
 */
#include "framework/db/dberror.h"

namespace torva::db {

DbError::DbError(const QString& message, const QString& sql, const QString& place)
    : std::runtime_error(message.toStdString()), message_(message), sql_(sql), place_(place) {}

QString DbError::details() const {
    // Message "x" with place "exec" gives "x [exec]"; the statement, if any, follows on a second
    // line.
    QString text = message_;
    if (!place_.isEmpty())
        text += QStringLiteral(" [") + place_ + QLatin1Char(']');
    if (!sql_.isEmpty())
        text += QStringLiteral("\n  SQL: ") + sql_;
    return text;
}

}  // namespace torva::db
