#pragma once
// Ways of running statements for work over whole tables (the data exchange's files), beside
// Connection's own; they reach the backends through framework/db/backend.h.
#include "framework/db/connection.h"

namespace torva::db {

// Runs a statement that returns no rows with values bound by position: one per distinct
// placeholder, in the order they first appear. For a statement run once per row of many (an
// import): no look-up by name, and text is bound from buffers the statement keeps between runs.
// Returns the number of rows it changed; errors as Connection::exec.
int execValues(Connection& con, const QString& sql, const std::vector<QVariant>& values);
// As above, but a QByteArray value marked in textBytes (one mark per value) is text as UTF-8 bytes,
// as selectEachUtf8 hands a String column's cells over, and is bound as that text (bytes that are
// not valid UTF-8 as QString::fromUtf8 reads them); unmarked ones stay blobs.
int execValues(Connection& con, const QString& sql, const std::vector<QVariant>& values,
               const std::vector<bool>& textBytes);

// Runs statements of execValues's kind one after another, on PostgreSQL without waiting for each
// one's answer (a few hundred in flight at a time, then their answers read): over a network a
// copy of many rows then pays for one round trip per batch instead of one per row. On SQLite each
// runs at once. The first error, as the engine gave it, is thrown by an add or by finish(), and
// nothing after it ran; run the batch inside a transaction so that all of it or none stays.
// Answers left unread by a batch that is not finished are read, and their error thrown, by the
// next statement on the connection; a rollback drops them.
class ValuesBatch {
public:
    explicit ValuesBatch(Connection& con);
    ~ValuesBatch();
    ValuesBatch(const ValuesBatch&) = delete;
    ValuesBatch& operator=(const ValuesBatch&) = delete;

    void add(const QString& sql, const std::vector<QVariant>& values);
    // textBytes as for execValues.
    void add(const QString& sql, const std::vector<QVariant>& values, const std::vector<bool>& textBytes);
    // Waits for every answer; throws the first error.
    void finish();

private:
    Connection& con_;
    int unwinding_;
};

// As Connection::selectEach, but a text cell of a String column comes as its UTF-8 bytes (a
// QByteArray pointing into the engine's result, valid only during the call) instead of a QString,
// for a receiver that turns text straight into another form.
ResultSet selectEachUtf8(Connection& con, const QString& sql, const Params& params,
                         const Connection::RowSink& each);

}  // namespace torva::db
