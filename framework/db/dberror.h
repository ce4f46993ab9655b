#pragma once
// Errors of the database layer. A DbError carries the server's message (what the user
// sees after "产生异常:"), the statement and the place it came from (for the developer).
#include <QString>
#include <stdexcept>

namespace torva::db {

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = {}, const QString& place = {});
    // The server's (or the procedure's) message alone.
    const QString& message() const { return message_; }
    const QString& sql() const { return sql_; }
    const QString& place() const { return place_; }
    // Message, statement and place in one line for logs and test failures.
    QString details() const;

private:
    QString message_;
    QString sql_;
    QString place_;
};

// Raised by a server procedure or a dataset event to refuse; its message reaches the user as it stands.
class RefusedError : public DbError {
public:
    explicit RefusedError(const QString& message) : DbError(message) {}
};

}  // namespace torva::db
