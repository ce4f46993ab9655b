/*
 * Runs the database layer's statements on a PostgreSQL connection through libpq. SQL is
 * translated, prepared once and kept in a least-recently-used cache; values travel as text, and
 * result cells are parsed from text by column type. queueValues sends statements in pipeline mode
 * without waiting, and settle reads their answers, so an error may surface in a later call than
 * the one that caused it. The other operations that talk to the server settle first, because
 * libpq's blocking calls are not allowed while the pipeline is open.
 */
#include "framework/db/backend.h"

#include <libpq-fe.h>
#include <QLocale>
#include <QScopeGuard>

#include <charconv>
#include <cstring>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace torva::db {

namespace {

// "[-]digits[.digits]" whose digits make an integer below 2^53 with at most 22 after the point,
// as from_chars reads it: an exact integer divided by an exact power of ten, which one division
// rounds correctly. False, and v untouched, for any other text.
bool plainDecimal(const char* s, qsizetype n, double& v) {
    static constexpr double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr quint64 kLimit = quint64(1) << 53;
    qsizetype i = 0;
    // The sign is kept apart and applied at the end, so the digits gather in an unsigned integer.
    const bool negative = n > 0 && s[0] == '-';
    if (negative)
        ++i;
    quint64 m = 0;
    int whole = 0, fraction = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (s[i] == '.' && !point) {
            point = true;
            continue;
        }
        // Characters below "0" wrap to large unsigned values, so one comparison rejects all
        // non-digits, a second point included.
        const unsigned d = unsigned(s[i]) - unsigned('0');
        // Tested before the digit is added: m is at most 900719925474098 here, so m * 10 + 9 is
        // 9007199254740989, still below 2^53.
        if (d > 9 || m >= kLimit / 10)
            return false;
        m = m * 10 + d;
        ++(point ? fraction : whole);
    }
    // Refuses "", "-", ".5" and "5."; the caller then tries the slower parsers.
    if (whole == 0 || (point && fraction == 0) || fraction > 22)
        return false;
    // "12.50" arrives here as m = 1250 with fraction = 2, and 1250 / 100 gives 12.5.
    const double x = double(m) / kPowers[fraction];
    v = negative ? -x : x;
    return true;
}

// Decides how cell() parses a column; a type not listed is handled as text.
FieldType typeFromOid(Oid oid) {
    switch (oid) {
        case 16:
            return FieldType::Boolean;
        case 17:
            return FieldType::Blob;
        case 20:
        case 21:
        case 23:
        case 26:
            return FieldType::Integer;
        case 700:
        case 701:
        case 1700:
            return FieldType::Float;
        case 1082:
        case 1114:
        case 1184:
            return FieldType::DateTime;
        default:
            return FieldType::String;
    }
}

QByteArray pgText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool:
            // Digits suit both boolean and integer parameters, whereas "true" would be refused by
            // an integer one.
            return v.toBool() ? "1" : "0";
        case QMetaType::QDateTime:
            return isoBytes(v.toDateTime());
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate).toUtf8();
        case QMetaType::QByteArray:
            // The hex input form of bytea: the bytes "AB" go out as \x4142.
            return "\\x" + v.toByteArray().toHex();
        case QMetaType::Double:
            // The shortest text that reads back as the same double: the server reads an untyped
            // value beside a numeric as numeric, where 0.9's seventeen digits would be above 0.9.
            return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return v.toString().toUtf8();
    }
}

class PgBackend final : public Connection::Backend {
public:
    // Keeps the connection pointer without closing it anywhere in this class. own_ and its schema
    // decide which tables go by their bare name.
    PgBackend(PGconn* conn, Database own, const ConnectionSettings& settings)
        : conn_(conn), own_(own), ownSchema_(settings.schemaName(own)) {}
    ~PgBackend() override = default;  // the statements die with the connection

    void* handle() const override { return conn_; }
    void clearCache() override {
        settle();
        // With an empty cache there is nothing to drop on the server, and the round trip is saved.
        if (!cache_.empty())
            PQclear(PQexec(conn_, "deallocate all"));
        cache_.clear();
        index_.clear();
        // Table and column names are looked up again afterwards, so this must also run when tables
        // have been altered under an open connection.
        relations_.clear();
    }

    int run(const QString& sql, const Params& params, ResultSet* result, qint64* insertedId,
            const Connection::RowSink* each = nullptr, const ReadOptions& read = {}) override {
        settle();
        Statement& st = prepare(sql);
        // Sized up front and never grown, since values holds pointers into these buffers until the
        // statement has run.
        std::vector<QByteArray> texts(size_t(st.placeholders.size()));
        std::vector<const char*> values(size_t(st.placeholders.size()));
        for (qsizetype k = 0; k < st.placeholders.size(); ++k) {
            const QVariant& v = paramValue(params, st.placeholders[k], sql, size_t(k));
            if (v.isNull()) {
                // A null pointer is how libpq is told SQL NULL; an empty string would be sent as a
                // value.
                values[size_t(k)] = nullptr;
            } else {
                texts[size_t(k)] = pgText(v);
                values[size_t(k)] = texts[size_t(k)].constData();
            }
        }
        // Without utf8Text a sink is still served, but from the loop below, after the whole result
        // has been buffered.
        if (result && each && utf8Text)
            return runRowByRow(st, sql, values, *result, *each);
        PGresult* res = PQexecPrepared(conn_, st.name.constData(), int(values.size()), values.data(), nullptr,
                                       nullptr, 0);
        const Result guard{res};
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw error(res, sql, QStringLiteral("exec"));
        const int columns = PQnfields(res);
        if (result) {
            // Columns already present are kept, so a further run into the same ResultSet appends
            // its rows under the first description.
            if (result->columns.empty())
                describe(res, result->columns);
            const int rows = PQntuples(res);
            if (!each)
                result->rows.reserve(result->rows.size() + rows);
            std::vector<FieldType> types;
            for (const Column& col : result->columns) types.push_back(col.type);
            CellReader reader(columns, read);
            reader.utf8 = utf8Text;
            Row row;
            for (int r = 0; r < rows; ++r) {
                // The row may have been moved from in the previous round; clear() brings it back
                // to a known empty state.
                row.clear();
                row.reserve(columns);
                for (int c = 0; c < columns; ++c) cell(row, reader, res, r, c, types[size_t(c)]);
                if (each)
                    (*each)(result->columns, row);
                else
                    result->rows.push_back(std::move(row));
            }
        }
        // Takes the first column of the first returned row, so the statement must return the new
        // key there; with no row the id is 0.
        if (insertedId)
            *insertedId =
                (columns > 0 && PQntuples(res) > 0) ? QByteArray(PQgetvalue(res, 0, 0)).toLongLong() : 0;
        // The affected count is given only for statements without a result set. One that returns
        // rows yields 0, even if it also changed some.
        return status == PGRES_COMMAND_OK ? QByteArray(PQcmdTuples(res)).toInt() : 0;
    }

    int runValues(const QString& sql, const std::vector<QVariant>& values,
                  const std::vector<bool>* textBytes) override {
        settle();
        Statement& st = prepare(sql);
        checkValueCount(values.size(), size_t(st.placeholders.size()), sql);
        // Fills texts_ and pointers_, which the call below passes on; both are overwritten by the
        // next bindValues.
        bindValues(values, textBytes);
        PGresult* res = PQexecPrepared(conn_, st.name.constData(), int(pointers_.size()), pointers_.data(),
                                       nullptr, nullptr, 0);
        const Result guard{res};
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw error(res, sql, QStringLiteral("exec"));
        return status == PGRES_COMMAND_OK ? QByteArray(PQcmdTuples(res)).toInt() : 0;
    }

    // The statements go out in pipeline mode; their answers are read at each sync point, every
    // kPipelineDepth statements and in settle(). A statement is prepared outside the pipeline.
    void queueValues(const QString& sql, const std::vector<QVariant>& values,
                     const std::vector<bool>* textBytes) override {
        // A statement not yet cached needs PQprepare, perhaps with a "deallocate" as well, and
        // both require the pipeline to be closed. A cached one only moves to the front of the
        // list.
        if (index_.find(sql) == index_.end())
            settle();
        Statement& st = prepare(sql);
        checkValueCount(values.size(), size_t(st.placeholders.size()), sql);
        bindValues(values, textBytes);
        // The first statement of a batch opens the pipeline; it stays open until settle() closes
        // it.
        if (queued_.empty() && PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && !PQenterPipelineMode(conn_))
            throw error(nullptr, sql, QStringLiteral("exec"));
        // libpq copies the values into its own output buffer, so texts_ may be reused for the next
        // statement at once.
        if (!PQsendQueryPrepared(conn_, st.name.constData(), int(pointers_.size()), pointers_.data(), nullptr,
                                 nullptr, 0)) {
            // The message is taken before dropQueued(), whose own traffic on the connection could
            // replace it.
            const DbError failed = error(nullptr, sql, QStringLiteral("exec"));
            dropQueued();
            throw failed;
        }
        // Kept in sending order, so settle() can match an answer to its statement by position.
        queued_.push_back(st.sql);
        // May throw for a statement queued earlier, not necessarily for this one.
        if (queued_.size() >= kPipelineDepth)
            settle();
    }

    void settle() override {
        // Nothing is outstanding outside pipeline mode, so calling this before other operations
        // costs no round trip.
        if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF)
            return;
        std::optional<DbError> failed;
        if (!PQpipelineSync(conn_)) {
            failed = error(nullptr, queued_.empty() ? QString() : queued_.front(), QStringLiteral("exec"));
        } else {
            // One result and then a null per statement, the sync's own result last; two nulls in a
            // row mean the connection has nothing more to give.
            size_t at = 0;
            bool synced = false, lastNull = false;
            while (!synced) {
                PGresult* res = PQgetResult(conn_);
                if (!res) {
                    // A single null just ends one statement's results; a second in a row would
                    // otherwise keep this loop going forever on a lost connection.
                    if (lastNull)
                        break;
                    lastNull = true;
                    continue;
                }
                lastNull = false;
                const Result guard{res};
                const ExecStatusType status = PQresultStatus(res);
                if (status == PGRES_PIPELINE_SYNC) {
                    synced = true;
                } else {
                    // After a failure the server skips everything up to the sync and reports those
                    // statements as aborted. Only the first real error is kept: if the third of
                    // five fails, at is 2 and queued_[2] is named, while the last two count as
                    // aborted.
                    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK &&
                        status != PGRES_PIPELINE_ABORTED && !failed)
                        failed =
                            error(res, at < queued_.size() ? queued_[at] : QString(), QStringLiteral("exec"));
                    // Counts non-null results before the sync, one for each queued statement; an
                    // error that comes after the last of them is reported without a statement.
                    ++at;
                }
            }
            // The answers ended before the sync arrived, so the batch cannot be taken as done even
            // though no statement reported an error.
            if (!synced && !failed)
                failed = error(nullptr, queued_.empty() ? QString() : queued_.back(), QStringLiteral("exec"));
        }
        // Emptied and closed before throwing, so the next batch does not inherit old statements.
        // The pipeline can be left only once its results have been read.
        queued_.clear();
        PQexitPipelineMode(conn_);
        if (failed)
            throw *failed;
    }

    // Reads the outstanding answers and discards their errors. It cannot throw, so it can be used
    // while another error is on its way.
    void dropQueued() noexcept override {
        try {
            settle();
        } catch (...) {
        }
    }

    void script(const QString& text) override {
        // A rollback undoes what a batch left unread, its errors with it.
        if (text.startsWith(QLatin1String("rollback")))
            dropQueued();
        else
            settle();
        PGresult* res = PQexec(conn_, translateSql(text, target).text.toUtf8().constData());
        const Result guard{res};
        const ExecStatusType status = PQresultStatus(res);
        // A text of nothing but blanks or comments gives PGRES_EMPTY_QUERY and counts as success.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            throw error(res, text, QStringLiteral("script"));
    }

    TableInfo readTable(const QString& table) override {
        settle();
        QString schema, name = table;
        // Only a dot after at least one character splits off a schema.
        if (const qsizetype dot = table.indexOf(QLatin1Char('.')); dot > 0) {
            schema = table.left(dot);
            name = table.mid(dot + 1);
        }
        // A bare name is looked up in the own schema first and then in the other one; the first
        // schema with a match wins.
        const QString other = own_ == Database::System ? target.bizSchema : target.sysSchema;
        QStringList schemas;
        if (schema.isEmpty())
            schemas = {ownSchema_, other};
        else if (schema.compare(aliasOf(Database::System), Qt::CaseInsensitive) == 0)
            schemas = {target.sysSchema};
        else if (schema.compare(aliasOf(Database::Business), Qt::CaseInsensitive) == 0)
            schemas = {target.bizSchema};
        else
            schemas = {schema.toLower()};
        for (const QString& s : schemas) {
            ResultSet rs;
            run(QStringLiteral(
                    R"(select a.attname, a.attidentity, coalesce(pg_get_expr(d.adbin, d.adrelid), ''),
       coalesce((select 1 from pg_index i where i.indrelid = c.oid and i.indisprimary and a.attnum = any(i.indkey)), 0),
       coalesce((select array_position(i.indkey::int2[], a.attnum) from pg_index i
                 where i.indrelid = c.oid and i.indisprimary), 0)
from pg_class c join pg_namespace n on n.oid = c.relnamespace
join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
left join pg_attrdef d on d.adrelid = c.oid and d.adnum = a.attnum
where c.relname = lower(:t) and n.nspname = :s order by a.attnum)"),
                Params{{QStringLiteral("t"), name}, {QStringLiteral("s"), s}}, &rs, nullptr);
            // No rows means the table is not in this schema, so the next candidate is tried.
            if (rs.rows.empty())
                continue;
            TableInfo info;
            // Tables of the own schema keep their bare name, others get their alias in front, the
            // same form that relation() builds.
            info.name = (s == ownSchema_ ? QString() : aliasFor(s) + QLatin1Char('.')) + name.toLower();
            std::vector<std::pair<int, QString>> keys;
            for (const Row& r : rs.rows) {
                const QString col = r[0].toString();
                info.columns.append(col);
                // The fourth value says whether the column belongs to the key, the fifth only its
                // place there. Columns outside the key have a place too, namely 0.
                if (r[3].toInt() == 1)
                    keys.emplace_back(r[4].toInt(), col);
                // Identity columns and those with a sequence default both count as automatic; if
                // there are several, the last one stands.
                if (!r[1].toString().isEmpty() || r[2].toString().startsWith(QLatin1String("nextval(")))
                    info.autoColumn = col;
            }
            // Rows arrive in column order, but the key must follow its index: a key on (b, a)
            // comes out as b, a even if a is the earlier column.
            std::sort(keys.begin(), keys.end());
            for (auto& k : keys) info.primaryKey.append(k.second);
            return info;
        }
        // An empty TableInfo means that none of the schemas has the table.
        return {};
    }

private:
    // Frees a result when its scope ends, also when an error is thrown; PQclear accepts null.
    struct Result {
        PGresult* res;
        ~Result() { PQclear(res); }
    };
    // The text is kept beside the server-side name because eviction needs it to find the entry in
    // index_.
    struct Statement {
        QString sql;
        QByteArray name;
        QStringList placeholders;
    };
    struct Relation {
        QString name;
        std::vector<QString> attributes;  // by attnum
    };

    // The values of runValues and queueValues as text, into texts_ and pointers_.
    void bindValues(const std::vector<QVariant>& values, const std::vector<bool>* textBytes) {
        // The texts are kept between runs, so their buffers are reused.
        texts_.resize(values.size());
        // Every pointer starts as null, so null values need no further work below.
        pointers_.assign(values.size(), nullptr);
        for (size_t k = 0; k < values.size(); ++k) {
            const QVariant& v = values[k];
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::QString)
                utf8Into(*static_cast<const QString*>(v.constData()), texts_[k]);
            else if (v.typeId() == QMetaType::QByteArray && textBytes && (*textBytes)[k])
                textInto(*static_cast<const QByteArray*>(v.constData()), texts_[k]);
            else
                texts_[k] = pgText(v);
            // Taken after the text is complete, since writing it may move its buffer.
            pointers_[k] = texts_[k].constData();
        }
    }

    // The columns of a result (or of a prepared statement's description).
    void describe(PGresult* res, std::vector<Column>& out) {
        for (int c = 0; c < PQnfields(res); ++c) {
            Column col;
            col.name = QString::fromUtf8(PQfname(res, c));
            col.type = typeFromOid(PQftype(res, c));
            // varchar(n) and char(n) carry n + 4 as their type modifier.
            if (const Oid oid = PQftype(res, c); (oid == 1042 || oid == 1043) && PQfmod(res, c) > 4)
                col.size = PQfmod(res, c) - 4;
            // Computed columns have no table and keep table and origin empty.
            if (const Oid table = PQftable(res, c); table != InvalidOid) {
                const Relation& rel = relation(table);
                col.table = rel.name;
                // Zero or less means the column is not a plain user column, so it gets no origin.
                const int attnum = PQftablecol(res, c);
                if (attnum > 0 && attnum < int(rel.attributes.size()))
                    col.origin = rel.attributes[attnum];
            }
            out.push_back(std::move(col));
        }
    }

    // selectEachUtf8: the server sends the rows one at a time, so each is turned over while the
    // next is still being produced, and only one is held. The columns come from the statement's
    // description first, while the connection is free to look up their tables. A receiver's
    // exception or the server's error is thrown once the rest of the answer has been read, so
    // the connection is left ready for the next statement.
    int runRowByRow(const Statement& st, const QString& sql, const std::vector<const char*>& values,
                    ResultSet& result, const Connection::RowSink& each) {
        // relation() runs queries of its own, which is impossible once rows are streaming, so the
        // description must be complete before the statement is sent.
        if (result.columns.empty()) {
            PGresult* shape = PQdescribePrepared(conn_, st.name.constData());
            const Result guard{shape};
            if (PQresultStatus(shape) != PGRES_COMMAND_OK)
                throw error(shape, sql, QStringLiteral("describe"));
            describe(shape, result.columns);
        }
        if (!PQsendQueryPrepared(conn_, st.name.constData(), int(values.size()), values.data(), nullptr,
                                 nullptr, 0))
            throw error(nullptr, sql, QStringLiteral("exec"));
        // Must follow the send directly, before the first PQgetResult, or libpq gathers the whole
        // result.
        PQsetSingleRowMode(conn_);
        const int columns = int(result.columns.size());
        std::vector<FieldType> types;
        for (const Column& col : result.columns) types.push_back(col.type);
        CellReader reader(columns, ReadOptions{});
        reader.utf8 = utf8Text;
        Row row;
        std::exception_ptr stopped;
        std::optional<DbError> failed;
        // Runs until null even after a failure, because libpq accepts no new command before all
        // results have been fetched.
        while (PGresult* res = PQgetResult(conn_)) {
            const Result guard{res};
            const ExecStatusType status = PQresultStatus(res);
            if (status == PGRES_SINGLE_TUPLE) {
                // Once something has gone wrong, the remaining rows are read and thrown away.
                if (stopped || failed || PQnfields(res) != columns)
                    continue;
                row.clear();
                row.reserve(columns);
                for (int c = 0; c < columns; ++c) cell(row, reader, res, 0, c, types[size_t(c)]);
                try {
                    // The row may point into the current result, which is freed at the end of this
                    // round, so a receiver must copy what it keeps.
                    each(result.columns, row);
                } catch (...) {
                    stopped = std::current_exception();
                }
            } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !failed) {
                failed = error(res, sql, QStringLiteral("exec"));
            }
        }
        // The receiver's own exception goes before a server error that followed it.
        if (stopped)
            std::rethrow_exception(stopped);
        if (failed)
            throw *failed;
        // No affected count is given for a streamed query.
        return 0;
    }

    // The reverse of the alias lookup in readTable; a schema without an alias keeps its own name.
    QString aliasFor(const QString& schema) const {
        if (schema == target.sysSchema)
            return aliasOf(Database::System);
        if (schema == target.bizSchema)
            return aliasOf(Database::Business);
        return schema;
    }

    DbError error(PGresult* res, const QString& sql, const QString& place) const {
        // Prefers the primary message, which comes without severity and detail lines. With no
        // result at all, the connection's last message is used, and if that is empty the
        // connection is reported as lost.
        const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        QString message = QString::fromUtf8(primary ? primary : PQerrorMessage(conn_)).trimmed();
        if (message.isEmpty())
            message = QStringLiteral("数据库连接已断开");
        return DbError(message, sql, place);
    }

    Statement& prepare(const QString& sql) {
        if (auto it = index_.find(sql); it != index_.end()) {
            // Moves the entry to the front as most recently used. splice keeps list iterators
            // valid, so index_ needs no update.
            cache_.splice(cache_.begin(), cache_, it->second);
            return cache_.front();
        }
        const TranslatedSql translated = translateSql(sql, target);
        // The counter never goes back, so a name is not reused, even after a failed prepare or
        // clearCache().
        const QByteArray name = "torva_s" + QByteArray::number(++counter_);
        // No parameter types are given, so the server infers them from the statement.
        PGresult* res = PQprepare(conn_, name.constData(), translated.text.toUtf8().constData(),
                                  int(translated.placeholders.size()), nullptr);
        const Result guard{res};
        // Thrown before anything is stored, so a faulty statement never enters the cache.
        if (PQresultStatus(res) != PGRES_COMMAND_OK)
            throw error(res, sql, QStringLiteral("prepare"));
        // Makes room by dropping the entry unused for longest, both on the server and in index_. A
        // Statement& from an earlier call may be the one that goes, so it must not be held across
        // another prepare.
        if (cache_.size() >= kStatementCacheSize) {
            const QByteArray drop = "deallocate " + cache_.back().name;
            PQclear(PQexec(conn_, drop.constData()));
            index_.erase(cache_.back().sql);
            cache_.pop_back();
        }
        cache_.push_front(Statement{sql, name, translated.placeholders});
        index_[sql] = cache_.begin();
        return cache_.front();
    }

    // Looks up a table's name and columns by oid once and remembers them. The queries bypass
    // prepare(), so the cached statement whose result is being described cannot be evicted
    // meanwhile.
    const Relation& relation(Oid oid) {
        if (auto it = relations_.find(oid); it != relations_.end())
            return it->second;
        Relation rel;
        const QByteArray id = QByteArray::number(oid);
        const char* values[] = {id.constData()};
        PGresult* res = PQexecParams(conn_,
                                     "select n.nspname, c.relname from pg_class c join pg_namespace n on "
                                     "n.oid = c.relnamespace where c.oid = $1::oid",
                                     1, nullptr, values, nullptr, nullptr, 0);
        {
            const Result guard{res};
            // If the table is not found, the name stays empty and describe() simply passes that
            // on.
            if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1) {
                const QString schema = QString::fromUtf8(PQgetvalue(res, 0, 0));
                rel.name = (schema == ownSchema_ ? QString() : aliasFor(schema) + QLatin1Char('.')) +
                           QString::fromUtf8(PQgetvalue(res, 0, 1));
            }
        }
        res = PQexecParams(conn_,
                           "select attnum, attname from pg_attribute where attrelid = $1::oid and attnum > 0 "
                           "order by attnum",
                           1, nullptr, values, nullptr, nullptr, 0);
        const Result guard{res};
        if (PQresultStatus(res) == PGRES_TUPLES_OK) {
            for (int r = 0; r < PQntuples(res); ++r) {
                const int attnum = atoi(PQgetvalue(res, r, 0));
                // Grown so that attnum is the index itself; numbering starts at 1 and slot 0 stays
                // empty.
                if (attnum >= int(rel.attributes.size()))
                    rel.attributes.resize(attnum + 1);
                rel.attributes[attnum] = QString::fromUtf8(PQgetvalue(res, r, 1));
            }
        }
        // References into an unordered_map survive later insertions, so the result stays valid
        // until clearCache().
        return relations_.emplace(oid, std::move(rel)).first->second;
    }

    // One cell onto the end of the row.
    static void cell(Row& row, CellReader& reader, PGresult* res, int r, int c, FieldType type) {
        // libpq returns an empty string for NULL as well, so the two can be told apart only here.
        if (PQgetisnull(res, r, c)) {
            row.emplace_back();
            return;
        }
        const char* raw = PQgetvalue(res, r, c);
        const int len = PQgetlength(res, r, c);
        switch (type) {
            case FieldType::Integer: {
                qlonglong v = 0;
                // The number must use up the whole text; anything left over sends it to Qt's
                // conversion instead.
                if (const auto r = std::from_chars(raw, raw + len, v);
                    r.ec == std::errc() && r.ptr == raw + len)
                    row.emplace_back(v);
                else
                    row.emplace_back(QByteArray::fromRawData(raw, len).toLongLong());
                return;
            }
            case FieldType::Float: {
                double v = 0;
                // The quickest way comes first: "12.50" is settled here, while text with an
                // exponent, such as "1e+30", goes on to from_chars.
                if (plainDecimal(raw, len, v))
                    row.emplace_back(v);
                else if (const auto r = std::from_chars(raw, raw + len, v);
                         r.ec == std::errc() && r.ptr == raw + len)
                    row.emplace_back(v);
                else
                    row.emplace_back(QByteArray::fromRawData(raw, len).toDouble());
                return;
            }
            case FieldType::Boolean:
                row.emplace_back(raw[0] == 't');
                return;
            case FieldType::Blob:
                // Hex output is decoded, so \x4142 becomes the bytes "AB"; any other form is
                // stored unchanged.
                if (len >= 2 && raw[0] == '\\' && raw[1] == 'x')
                    row.emplace_back(QByteArray::fromHex(QByteArray(raw + 2, len - 2)));
                else
                    row.emplace_back(QByteArray(raw, len));
                return;
            case FieldType::DateTime:
                // A text that dateTime() turns down is kept as text, so the value is not lost.
                if (!reader.dateTime(row, raw, len))
                    reader.text(row, c, raw, len);
                return;
            default:
                // The bytes are not copied: the cell points into the PGresult and is valid only
                // until that is cleared.
                if (type == FieldType::String && reader.utf8)
                    row.emplace_back(QByteArray::fromRawData(raw, len));
                else
                    reader.text(row, c, raw, len);
        }
    }

    PGconn* conn_;
    Database own_;
    QString ownSchema_;
    int counter_ = 0;
    // Most recently used first. A list, because index_ holds iterators that must survive
    // reordering and removal of other entries.
    std::list<Statement> cache_;
    std::unordered_map<QString, std::list<Statement>::iterator> index_;
    std::unordered_map<Oid, Relation> relations_;
    std::vector<QByteArray> texts_;  // the values of runValues as text
    std::vector<const char*> pointers_;
    // Statements sent in pipeline mode whose answers are not read yet, by their text. Answers are
    // a few bytes each, so this many stay well inside the sockets' buffers.
    static constexpr size_t kPipelineDepth = 512;
    // Filled by queueValues and emptied by settle(), whether the batch succeeded or not.
    std::vector<QString> queued_;
};

}  // namespace

// Hands out the backend by its base type. The connection must stay open as long as the backend is
// in use.
std::unique_ptr<Connection::Backend> pgBackend(PGconn* conn, Database own,
                                               const ConnectionSettings& settings) {
    return std::make_unique<PgBackend>(conn, own, settings);
}

}  // namespace torva::db
