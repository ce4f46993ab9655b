#include "framework/db/bulkrun.h"

#include "framework/db/backend.h"

#include <QScopeGuard>

#include <exception>
#include <new>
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

ValuesBatch::ValuesBatch(Connection& con) : con_(con), unwinding_(std::uncaught_exceptions()) {}

ValuesBatch::~ValuesBatch() {
    // Left by an exception: its answers no longer matter, the owner rolls back. Otherwise they
    // stay for the connection's next statement, which reads them and throws their error.
    if (std::uncaught_exceptions() > unwinding_)
        if (Connection::Backend* backend = Connection::Backend::of(con_, std::nothrow))
            backend->dropQueued();
}

void ValuesBatch::add(const QString& sql, const std::vector<QVariant>& values) {
    Connection::Backend* backend = Connection::Backend::of(con_);
    try {
        backend->queueValues(sql, values, nullptr);
    } catch (const DbError& e) {
        Connection::Backend::fail(con_, e);
    }
}

void ValuesBatch::add(const QString& sql, const std::vector<QVariant>& values,
                      const std::vector<bool>& textBytes) {
    if (textBytes.size() != values.size())
        throw std::invalid_argument("ValuesBatch::add: one text mark per value");
    Connection::Backend* backend = Connection::Backend::of(con_);
    try {
        backend->queueValues(sql, values, &textBytes);
    } catch (const DbError& e) {
        Connection::Backend::fail(con_, e);
    }
}

void ValuesBatch::finish() {
    Connection::Backend* backend = Connection::Backend::of(con_);
    try {
        backend->settle();
    } catch (const DbError& e) {
        Connection::Backend::fail(con_, e);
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
