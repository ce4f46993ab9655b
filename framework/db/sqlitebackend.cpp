/*
 * Runs SQL on one SQLite connection: a statement's text is translated, compiled once, kept in a
 * cache of recently used statements, bound and stepped. Both ways of running a statement get it
 * through the same cache, and each cached entry also holds the bytes its placeholders point at, so
 * reset, bind and release have to happen in a fixed order. Rows read on the way are turned into
 * cells by the declared column type as well as the stored one. The factory at the end registers
 * the SQL functions that translated text may call and then creates the backend.
 */
#include "framework/db/backend.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QScopeGuard>

#include <cstring>
#include <list>
#include <unordered_map>
#include <utility>

namespace torva::db {

namespace {

QString isoText(const QDateTime& dt) {
    return QString::fromLatin1(isoBytes(dt));
}

// Maps a declared column type by substring, upper-cased first, and the first match wins: POINT
// contains INT and so gives Integer, NUMERIC(10,2) contains NUM and gives Float. The declaration
// is null for an expression such as count(*), which gives Unknown.
FieldType typeFromDeclaration(const char* decl) {
    if (!decl)
        return FieldType::Unknown;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("INT"))
        return FieldType::Integer;
    if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"))
        return FieldType::String;
    if (d.contains("BLOB"))
        return FieldType::Blob;
    if (d.contains("DATE") || d.contains("TIME"))
        return FieldType::DateTime;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") ||
        d.contains("DEC"))
        return FieldType::Float;
    if (d.contains("BOOL"))
        return FieldType::Boolean;
    return FieldType::Unknown;
}

// The length a text column declares: varchar(20) gives 20; 0 when it declares none.
int sizeFromDeclaration(const char* decl) {
    if (!decl)
        return 0;
    const QByteArray d(decl);
    const qsizetype open = d.indexOf('(');
    if (open < 0)
        return 0;
    // For varchar(20) open is 7, end stops at 10 and the two digits between give 20. With no digit
    // right after the bracket, as in varchar(max), the cut text is empty and toInt gives 0.
    qsizetype end = open + 1;
    while (end < d.size() && d[end] >= '0' && d[end] <= '9') ++end;
    return d.mid(open + 1, end - open - 1).toInt();
}

// Portable functions for SQLite.

void sqlGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    // Written with isoBytes, as bind writes a QDateTime, so both texts have one format.
    // SQLITE_TRANSIENT makes SQLite copy the bytes before this local array goes away.
    const QByteArray now = isoText(QDateTime::currentDateTime()).toUtf8();
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

// Serves both torva_left and torva_right; the user data given at registration tells them apart. On
// 'abcdef' with 2 they give 'ab' and 'ef', and NULL in either argument gives NULL.
void sqlLeftRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    // A negative count becomes 0 and gives an empty text; QString::left would return the whole
    // string for a negative one.
    const int count = qMax(0, sqlite3_value_int(argv[1]));
    const bool left = sqlite3_user_data(ctx) != nullptr;
    const QByteArray part = (left ? s.left(count) : s.right(count)).toUtf8();
    sqlite3_result_text(ctx, part.constData(), int(part.size()), SQLITE_TRANSIENT);
}

// The backend of one connection. It owns the prepared statements but not the connection, which it
// never closes.
class SqliteBackend final : public Connection::Backend {
public:
    SqliteBackend(sqlite3* db, Database own) : db_(db), own_(own) {}
    // Statements have to be finalized before the connection is closed, so the backend must be
    // destroyed, or its cache cleared, before that.
    ~SqliteBackend() override { clearCache(); }

    void* handle() const override { return db_; }

    void clearCache() override {
        // Finalizing comes first: it ends SQLite's use of the bytes in held, which the list then
        // frees. The index stores iterators into the list, so the two are emptied together.
        for (auto& s : cache_) sqlite3_finalize(s.stmt);
        cache_.clear();
        index_.clear();
    }

    // Runs one statement with named parameters and returns the number of changed rows, or 0 when
    // the statement has result columns. Rows go to the receiver if there is one, otherwise onto
    // the end of the result; a receiver is called only when a result is passed too, because the
    // result carries the columns.
    int run(const QString& sql, const Params& params, ResultSet* result, qint64* insertedId,
            const Connection::RowSink* each = nullptr, const ReadOptions& read = {}) override {
        Statement& st = prepare(sql);
        sqlite3_stmt* stmt = st.stmt;
        // SQLite refuses to bind on a statement that is in the middle of a run, so the reset
        // precedes the binding. It does not clear the values bound earlier.
        sqlite3_reset(stmt);
        // Every placeholder is bound again below, which releases its previous value.
        const int count = int(st.params.size());
        for (int k = 1; k <= count; ++k)
            bind(stmt, k, paramValue(params, st.params[size_t(k - 1)], sql, size_t(k - 1)),
                 st.held[size_t(k - 1)]);
        // Also resets the statement when a row's receiver throws, so no read stays open.
        const auto releaseLarge = qScopeGuard([&st] {
            // The reset comes first because releaseLarge binds NULL, which SQLite accepts only on
            // a statement that is not running.
            sqlite3_reset(st.stmt);
            st.releaseLarge();
        });
        const int columns = sqlite3_column_count(stmt);
        // Columns that the caller has already filled in are kept, and their types then decide how
        // the cells are converted. There must be one for each column of the statement, as the
        // types are looked up by column number.
        if (result && result->columns.empty()) {
            result->columns.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                Column col;
                col.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
                const char* decl = sqlite3_column_decltype(stmt, c);
                col.type = typeFromDeclaration(decl);
                if (col.type == FieldType::String)
                    col.size = sizeFromDeclaration(decl);
                // The table name is null for a column that is an expression; table and origin then
                // stay empty. A table from the backend's own database is named without a prefix,
                // one from another attached database as database.table.
                if (const char* table = sqlite3_column_table_name(stmt, c)) {
                    const QString dbName = QString::fromUtf8(sqlite3_column_database_name(stmt, c));
                    col.table = QString::fromUtf8(table);
                    if (dbName.compare(aliasOf(own_), Qt::CaseInsensitive) != 0)
                        col.table = dbName + QLatin1Char('.') + col.table;
                    col.origin = QString::fromUtf8(sqlite3_column_origin_name(stmt, c));
                }
                result->columns.push_back(std::move(col));
            }
        }
        std::vector<FieldType> types;
        if (result)
            for (const Column& col : result->columns) types.push_back(col.type);
        CellReader reader(result ? columns : 0, read);
        reader.utf8 = utf8Text;
        if (result && !each)
            result->rows.reserve(result->rows.size() + reader.rowsBefore());
        int rc;
        Row row;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // Without a result the rows are dropped, but stepping goes on to the end so that the
            // statement completes.
            if (!result)
                continue;
            // The row is reused for each step. After it was moved into the result its content is
            // unspecified, and clear makes it a known empty row again.
            row.clear();
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) cell(row, reader, stmt, c, types[size_t(c)]);
            if (each)
                (*each)(result->columns, row);
            else
                result->rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            // The message belongs to the connection and may be replaced by its next call, so it is
            // copied before the reset.
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_reset(stmt);
            throw DbError(message, sql, QStringLiteral("step"));
        }
        if (result && !each)
            reader.rowsRead(result->rows.size());
        // sqlite3_changes keeps the count of the last insert, update or delete, so after a select
        // it would report an earlier statement. An insert with a returning clause has columns and
        // therefore gives 0 here.
        const int changed = columns == 0 ? sqlite3_changes(db_) : 0;
        // This is the last rowid inserted on the connection; a statement that inserts nothing
        // leaves the earlier value in place.
        if (insertedId)
            *insertedId = sqlite3_last_insert_rowid(db_);
        sqlite3_reset(stmt);
        return changed;
    }

    // Runs one statement with values given by position: values[0] goes to placeholder 1, and a
    // name used twice in the text takes one value. Result rows are stepped over and dropped. The
    // common types are bound here directly and the rest go through bind.
    int runValues(const QString& sql, const std::vector<QVariant>& values,
                  const std::vector<bool>* textBytes) override {
        // The statement run last is the same text, not only an equal one, when a caller runs
        // one statement row after row: it is found without hashing the text.
        const bool same = !cache_.empty() && cache_.front().sql.constData() == sql.constData() &&
                          cache_.front().sql.size() == sql.size();
        Statement& st = same ? cache_.front() : prepare(sql);
        // Has to come before the loop, which uses the position of a value as an index into held,
        // and held has one entry per placeholder.
        checkValueCount(values.size(), st.params.size(), sql);
        sqlite3_stmt* stmt = st.stmt;
        sqlite3_reset(stmt);
        for (size_t k = 0; k < values.size(); ++k) {
            const QVariant& v = values[k];
            const int at = int(k + 1);
            if (v.isNull()) {  // untyped or typed: NULL, as exec binds it
                sqlite3_bind_null(stmt, at);
                st.held[k] = QByteArray();
                continue;
            }
            // The exact type is known in each case, so the casts below read the stored value in
            // place without a conversion.
            switch (v.typeId()) {
                case QMetaType::LongLong:
                    sqlite3_bind_int64(stmt, at, *static_cast<const qlonglong*>(v.constData()));
                    st.held[k] = QByteArray();
                    continue;
                case QMetaType::Double:
                    sqlite3_bind_double(stmt, at, *static_cast<const double*>(v.constData()));
                    st.held[k] = QByteArray();
                    continue;
                case QMetaType::QString:
                    utf8Into(*static_cast<const QString*>(v.constData()), st.held[k]);
                    break;
                case QMetaType::QByteArray:
                    // A byte array flagged in textBytes holds text and is bound as text; one
                    // without the flag is bound as a blob, which SQLite does not treat as equal to
                    // a text of the same bytes.
                    if (textBytes && (*textBytes)[k]) {
                        textInto(*static_cast<const QByteArray*>(v.constData()), st.held[k]);
                        break;
                    }
                    bind(stmt, at, v, st.held[k]);
                    continue;
                default:
                    bind(stmt, at, v, st.held[k]);
                    continue;
            }
            // The address is taken only after held has been filled, since filling may move the
            // buffer. From here the bytes must stay untouched until the placeholder is bound
            // again. A null pointer would bind NULL, so an empty text points at a literal.
            const QByteArray& held = st.held[k];
            sqlite3_bind_text64(stmt, int(k + 1), held.isEmpty() ? "" : held.constData(),
                                sqlite3_uint64(held.size()), SQLITE_STATIC, SQLITE_UTF8);
        }
        const auto releaseLarge = qScopeGuard([&st] {
            sqlite3_reset(st.stmt);
            st.releaseLarge();
        });
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)), sql, QStringLiteral("step"));
        return sqlite3_column_count(stmt) == 0 ? sqlite3_changes(db_) : 0;
    }

    // Runs a text of several statements, translated as a whole and not cached. SQLite stops at the
    // first statement that fails; those before it stay in effect unless a transaction is rolled
    // back.
    void script(const QString& text) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, translateSql(text, target).text.toUtf8().constData(), nullptr, nullptr,
                         &error) != SQLITE_OK) {
            // The message is allocated by SQLite and must be freed with sqlite3_free, so it is
            // copied before that and before the throw.
            const QString message = QString::fromUtf8(error ? error : "error");
            sqlite3_free(error);
            throw DbError(message, text, QStringLiteral("script"));
        }
    }

    // Describes a table named either bare or as schema.table. A bare name is looked up in the
    // backend's own database first and then in the other one, and the first that has the table
    // wins. If none has it, an empty TableInfo is returned.
    TableInfo readTable(const QString& table) override {
        QString schema, name = table;
        if (const qsizetype dot = table.indexOf(QLatin1Char('.')); dot > 0) {
            schema = table.left(dot);
            name = table.mid(dot + 1);
        }
        const QStringList schemas =
            schema.isEmpty()
                ? QStringList{aliasOf(own_),
                              aliasOf(own_ == Database::System ? Database::Business : Database::System)}
                : QStringList{schema};
        for (const QString& s : schemas) {
            ResultSet rs;
            run(QStringLiteral("select name, type, pk from pragma_table_info(:t, :s) order by cid"),
                Params{{QStringLiteral("t"), name}, {QStringLiteral("s"), s}}, &rs, nullptr);
            if (rs.rows.empty())
                continue;
            TableInfo info;
            info.name =
                s.compare(aliasOf(own_), Qt::CaseInsensitive) == 0 ? name : s + QLatin1Char('.') + name;
            // pk is 0 outside the key and otherwise the column's place in it, counted from 1. For
            // columns a, b with primary key (b, a) the pairs are (2, a) and (1, b); sorting them
            // gives b, a.
            std::vector<std::pair<int, QString>> keys;
            for (const Row& r : rs.rows) {
                info.columns.append(r[0].toString());
                if (r[2].toInt() > 0)
                    keys.emplace_back(r[2].toInt(), r[0].toString());
            }
            std::sort(keys.begin(), keys.end());
            for (auto& k : keys) info.primaryKey.append(k.second);
            // A single integer primary key is the rowid: the database fills it on insert.
            if (keys.size() == 1) {
                // The declared type must be exactly INTEGER, in any case: SQLite does not make an
                // INT primary key the rowid.
                for (const Row& r : rs.rows)
                    if (r[0].toString() == keys[0].second &&
                        r[1].toString().compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0)
                        info.autoColumn = keys[0].second;
            }
            return info;
        }
        return {};
    }

private:
    // Texts and blobs are bound without a copy: their bytes are held here until the placeholder
    // is bound again. Large ones are let go when the run ends, so a cached statement does not keep
    // a picture alive.
    struct Statement {
        QString sql;
        sqlite3_stmt* stmt = nullptr;
        std::vector<QString> params;
        std::vector<QByteArray> held;  // by placeholder

        // Binds NULL before dropping the bytes, so SQLite never points at freed memory. Values of
        // exactly 65536 bytes are kept, longer ones are released.
        void releaseLarge() {
            for (size_t k = 0; k < held.size(); ++k)
                if (held[k].size() > kLargestHeld) {
                    sqlite3_bind_null(stmt, int(k + 1));
                    held[k] = QByteArray();
                }
        }
        static constexpr qsizetype kLargestHeld = 64 * 1024;
    };

    // Returns the cached statement for a text, compiling it on first use, and puts it at the
    // front. The reference stays good while other entries move, and ends when this entry is
    // evicted or the cache is cleared.
    Statement& prepare(const QString& sql) {
        if (auto it = index_.find(sql); it != index_.end()) {
            // Splicing relinks the node without moving it, so the iterator stored in the index
            // stays right.
            cache_.splice(cache_.begin(), cache_, it->second);
            return cache_.front();
        }
        const QByteArray text = translateSql(sql, target).text.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        // The persistent flag tells SQLite that the statement will be kept for long, so that it
        // avoids its small pool of short-lived memory.
        if (sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)), sql, QStringLiteral("prepare"));
        // SQLite reports success with no statement for a text that is blank or only a comment.
        if (!stmt)
            throw DbError(QStringLiteral("空语句"), sql, QStringLiteral("prepare"));
        // The last entry is the one unused for longest. Its index entry goes first because the key
        // is read from the list node. This runs after compiling, so a text that does not compile
        // pushes nothing out.
        if (cache_.size() >= kStatementCacheSize) {
            sqlite3_finalize(cache_.back().stmt);
            index_.erase(cache_.back().sql);
            cache_.pop_back();
        }
        std::vector<QString> names;
        for (int k = 1; k <= sqlite3_bind_parameter_count(stmt); ++k) {
            const char* raw = sqlite3_bind_parameter_name(stmt, k);
            // A bare ? has no name. The statement is not in the cache yet, so it is finalized here
            // before the throw.
            if (!raw) {
                sqlite3_finalize(stmt);
                throw DbError(QStringLiteral("只支持命名参数"), sql, QStringLiteral("bind"));
            }
            // Skips the leading mark, so :id is stored as id. SQLite gives a repeated name one
            // number, and so it is listed once.
            names.push_back(QString::fromUtf8(raw + 1));
        }
        std::vector<QByteArray> held(names.size());
        cache_.push_front(Statement{sql, stmt, std::move(names), std::move(held)});
        index_[sql] = cache_.begin();
        return cache_.front();
    }

    // Binds one value at placeholder k, counted from 1, and leaves in held the bytes SQLite points
    // at. The old bytes in held are replaced only after the new bind, when SQLite has let go of
    // them.
    static void bind(sqlite3_stmt* stmt, int k, const QVariant& v, QByteArray& held) {
        if (v.isNull()) {
            sqlite3_bind_null(stmt, k);
            held = QByteArray();
            return;
        }
        QByteArray bytes;
        switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
                sqlite3_bind_int64(stmt, k, v.toLongLong());
                held = QByteArray();
                return;
            case QMetaType::Double:
            case QMetaType::Float:
                sqlite3_bind_double(stmt, k, v.toDouble());
                held = QByteArray();
                return;
            case QMetaType::QByteArray:
                bytes = v.toByteArray();
                // An empty array has no bytes of its own to point at.
                sqlite3_bind_blob64(stmt, k, bytes.isEmpty() ? "" : bytes.constData(),
                                    sqlite3_uint64(bytes.size()), SQLITE_STATIC);
                // The move hands over the same buffer, so the address bound above stays valid.
                held = std::move(bytes);
                return;
            case QMetaType::QDateTime:
                bytes = isoBytes(v.toDateTime());
                break;
            case QMetaType::QDate:
                bytes = v.toDate().toString(Qt::ISODate).toUtf8();
                break;
            default:
                // Types without a case of their own are stored as their text form.
                bytes = v.toString().toUtf8();
        }
        sqlite3_bind_text64(stmt, k, bytes.isEmpty() ? "" : bytes.constData(), sqlite3_uint64(bytes.size()),
                            SQLITE_STATIC, SQLITE_UTF8);
        held = std::move(bytes);
    }

    // One cell onto the end of the row. The value is read through sqlite3_column_value: one call
    // into the statement per cell instead of one per property; the connection is used by one
    // thread only, which is what reading an unprotected value needs.
    static void cell(Row& row, CellReader& reader, sqlite3_stmt* stmt, int c, FieldType type) {
        sqlite3_value* value = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                row.emplace_back();
                return;
            // SQLite can store an integer in a column of another declared type. A 5 becomes 5.0 in
            // a Float column and the text 5 in a String column; elsewhere, Boolean included, it
            // stays an integer.
            case SQLITE_INTEGER:
                if (type == FieldType::Float)
                    row.emplace_back(double(sqlite3_value_int64(value)));
                else if (type == FieldType::String)
                    row.emplace_back(QString::number(sqlite3_value_int64(value)));
                else
                    row.emplace_back(qlonglong(sqlite3_value_int64(value)));
                return;
            case SQLITE_FLOAT:
                // Fifteen digits hide binary rounding: the sum of 0.1 and 0.2 reads as 0.3.
                if (type == FieldType::String)
                    row.emplace_back(QString::number(sqlite3_value_double(value), 'g', 15));
                else
                    row.emplace_back(sqlite3_value_double(value));
                return;
            case SQLITE_BLOB:
                // Copies the bytes, since SQLite's own buffer lasts only until the next step or
                // reset.
                row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                                            sqlite3_value_bytes(value)));
                return;
            default: {
                // The text is asked for before the length, so that the length is that of the UTF-8
                // form.
                const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(value));
                const int len = sqlite3_value_bytes(value);
                if (type == FieldType::DateTime && reader.dateTime(row, raw, len))
                    return;
                // These bytes are not copied: they are SQLite's and last only until the statement
                // is stepped or reset.
                if (type == FieldType::String && reader.utf8)
                    row.emplace_back(QByteArray::fromRawData(raw, len));
                else
                    reader.text(row, c, raw, len);
            }
        }
    }

    sqlite3* db_;
    Database own_;
    // Most recently used first. A list, because the index and the callers of prepare hold on to
    // its nodes while others come and go.
    std::list<Statement> cache_;
    std::unordered_map<QString, std::list<Statement>::iterator> index_;
};

}  // namespace

// Sets up the connection and wraps it. The wait for a locked database is given in milliseconds, so
// 5 seconds become 5000; zero or less means no waiting.
std::unique_ptr<Connection::Backend> sqliteBackend(sqlite3* db, Database own, int timeoutSeconds) {
    sqlite3_busy_timeout(db, timeoutSeconds * 1000);
    // Not marked deterministic, unlike the two below, because its value changes with the clock.
    sqlite3_create_function_v2(db, "getdate", 0, SQLITE_UTF8, nullptr, sqlGetDate, nullptr, nullptr, nullptr);
    // Only the address matters: a non-null user data makes sqlLeftRight take the left part.
    static int leftTag = 1;
    sqlite3_create_function_v2(db, "torva_left", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &leftTag,
                               sqlLeftRight, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "torva_right", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               sqlLeftRight, nullptr, nullptr, nullptr);
    return std::make_unique<SqliteBackend>(db, own);
}

}  // namespace torva::db
