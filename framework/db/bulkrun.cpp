#include "framework/db/bulkrun.h"

#include "framework/db/backend.h"

#include <QScopeGuard>

#include <exception>
#include <new>
#include <stdexcept>

namespace torva::db {

namespace {

// Runs work on the connection's backend; its errors are reported as the connection's own are.
template <class Work>
auto onBackend(Connection& con, Work&& work) {
    Connection::Backend* backend = Connection::Backend::of(con);
    try {
        return work(*backend);
    } catch (const DbError& e) {
        Connection::Backend::fail(con, e);
    }
}

// One text mark per value, or the call is refused before anything runs.
const std::vector<bool>* checkedMarks(const char* caller, const std::vector<QVariant>& values,
                                      const std::vector<bool>& textBytes) {
    if (textBytes.size() != values.size())
        throw std::invalid_argument(std::string(caller) + ": one text mark per value");
    return &textBytes;
}

}  // namespace

int execValues(Connection& con, const QString& sql, const std::vector<QVariant>& values) {
    return onBackend(con, [&](Connection::Backend& b) { return b.runValues(sql, values); });
}

int execValues(Connection& con, const QString& sql, const std::vector<QVariant>& values,
               const std::vector<bool>& textBytes) {
    const std::vector<bool>* marks = checkedMarks("execValues", values, textBytes);
    return onBackend(con, [&](Connection::Backend& b) { return b.runValues(sql, values, marks); });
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
    onBackend(con_, [&](Connection::Backend& b) { b.queueValues(sql, values, nullptr); });
}

void ValuesBatch::add(const QString& sql, const std::vector<QVariant>& values,
                      const std::vector<bool>& textBytes) {
    const std::vector<bool>* marks = checkedMarks("ValuesBatch::add", values, textBytes);
    onBackend(con_, [&](Connection::Backend& b) { b.queueValues(sql, values, marks); });
}

void ValuesBatch::finish() {
    onBackend(con_, [](Connection::Backend& b) { b.settle(); });
}

ResultSet selectEachUtf8(Connection& con, const QString& sql, const Params& params,
                         const Connection::RowSink& each) {
    ResultSet rs;
    onBackend(con, [&](Connection::Backend& b) {
        b.utf8Text = true;
        const auto plain = qScopeGuard([&b] { b.utf8Text = false; });
        b.run(sql, params, &rs, nullptr, &each);
    });
    return rs;
}

}  // namespace torva::db
