#include "framework/db/bulkrun.h"

#include "framework/db/backend.h"

#include <QScopeGuard>

#include <stdexcept>

namespace torva::db {

int execValues(Connection& con, const QString& sql, const std::vector<QVariant>& values) {
    Connection::Backend* backend = Connection::Backend::of(con);
    try {
        return backend->runValues(sql, values);
    } catch (const DbError& e) {
        Connection::Backend::fail(con, e);
    }
}

int execValues(Connection& con, const QString& sql, const std::vector<QVariant>& values,
               const std::vector<bool>& textBytes) {
    if (textBytes.size() != values.size())
        throw std::invalid_argument("execValues: one text mark per value");
    Connection::Backend* backend = Connection::Backend::of(con);
    try {
        return backend->runValues(sql, values, &textBytes);
    } catch (const DbError& e) {
        Connection::Backend::fail(con, e);
    }
}

ResultSet selectEachUtf8(Connection& con, const QString& sql, const Params& params,
                         const Connection::RowSink& each) {
    Connection::Backend* backend = Connection::Backend::of(con);
    ResultSet rs;
    backend->utf8Text = true;
    const auto plain = qScopeGuard([backend] { backend->utf8Text = false; });
    try {
        backend->run(sql, params, &rs, nullptr, &each);
    } catch (const DbError& e) {
        Connection::Backend::fail(con, e);
    }
    return rs;
}

}  // namespace torva::db
