#include "framework/db/connection.h"

#include "framework/db/bulkrun.h"

#include "framework/db/sqltext.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <list>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include <malloc.h>
#include <unistd.h>

namespace torva::db {

// Settings.

Engine ConnectionSettings::engine() const {
    const QString s = server.trimmed();
    if (s.isEmpty() || s.contains(QLatin1Char('/')) || s.contains(QLatin1Char('\\')) ||
        s == QLatin1String("."))
        return Engine::SQLite;
    return Engine::PostgreSQL;
}

QString ConnectionSettings::sqliteFolder() const {
    const QString s = server.trimmed();
    return s.isEmpty() ? defaultFolder : s;
}

QString ConnectionSettings::sqliteFile(Database db) const {
    const QString name = db == Database::System ? sysDb : bizDb;
    return QDir(sqliteFolder()).filePath(name.trimmed() + QStringLiteral(".db"));
}

QString ConnectionSettings::schemaName(Database db) const {
    return (db == Database::System ? sysDb : bizDb).trimmed().toLower();
}

// Value conversion.

namespace {

QByteArray isoBytes(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    const int y = d.year();
    if (y < 1000 || y > 9999) {
        char buf[40];
        const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, d.month(),
                                    d.day(), t.hour(), t.minute(), t.second(), t.msec());
        return QByteArray(buf, t.msec() ? n : n - 4);
    }
    char buf[24] = "0000-00-00 00:00:00.000";
    const auto put = [&](int at, int v, int width) {
        for (int k = width - 1; k >= 0; --k, v /= 10) buf[at + k] = char('0' + v % 10);
    };
    put(0, y, 4);
    put(5, d.month(), 2);
    put(8, d.day(), 2);
    put(11, t.hour(), 2);
    put(14, t.minute(), 2);
    put(17, t.second(), 2);
    put(20, t.msec(), 3);
    return QByteArray(buf, t.msec() ? 23 : 19);
}

QString isoText(const QDateTime& dt) {
    return QString::fromLatin1(isoBytes(dt));
}

// "[-]digits[.digits]" whose digits make an integer below 2^53 with at most 22 after the point,
// as from_chars reads it: an exact integer divided by an exact power of ten, which one division
// rounds correctly. False, and v untouched, for any other text.
bool plainDecimal(const char* s, qsizetype n, double& v) {
    static constexpr double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr quint64 kLimit = quint64(1) << 53;
    qsizetype i = 0;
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
        const unsigned d = unsigned(s[i]) - unsigned('0');
        if (d > 9 || m >= kLimit / 10)
            return false;
        m = m * 10 + d;
        ++(point ? fraction : whole);
    }
    if (whole == 0 || (point && fraction == 0) || fraction > 22)
        return false;
    const double x = double(m) / kPowers[fraction];
    v = negative ? -x : x;
    return true;
}

// n ASCII digits at p; -1 when one is not a digit.
int digitsAt(const char* p, int n) {
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const unsigned d = unsigned(p[k]) - unsigned('0');
        if (d > 9)
            return -1;
        v = v * 10 + int(d);
    }
    return v;
}

// Equal texts of one column share one string: names, codes and flags come back row after row.
// A column whose values hardly repeat (a code, a stamp) stops being looked up once its table is
// full; long texts are not kept.
class TextColumn {
public:
    // The text onto the end of the row.
    void put(Row& row, const char* s, qsizetype n) {
        if (off_ || n > kLongest) {
            row.emplace_back(QString::fromUtf8(s, n));
            return;
        }
        if (entries_.size() < kKept && 2 * entries_.size() >= slots_.size())
            grow();
        ++lookups_;
        // A list sorted by its key repeats a text row after row: the last one is tried first.
        if (last_ >= 0) {
            const Entry& e = entries_[size_t(last_)];
            if (e.size == n && std::memcmp(bytes_.data() + e.offset, s, size_t(n)) == 0) {
                ++hits_;
                row.emplace_back(e.text);
                return;
            }
        }
        const quint64 h = hashOf(s, n);
        const size_t mask = slots_.size() - 1;
        size_t at = size_t(h) & mask;
        for (; slots_[at] >= 0; at = (at + 1) & mask) {
            const Entry& e = entries_[size_t(slots_[at])];
            if (e.hash == h && e.size == n && std::memcmp(bytes_.data() + e.offset, s, size_t(n)) == 0) {
                ++hits_;
                last_ = slots_[at];
                row.emplace_back(e.text);
                return;
            }
        }
        QString text = QString::fromUtf8(s, n);
        if (entries_.size() < kKept) {
            last_ = int(entries_.size());
            slots_[at] = int(entries_.size());
            entries_.push_back({h, bytes_.size(), n, text});
            bytes_.append(s, size_t(n));
        } else if (hits_ < lookups_ / 4) {
            off_ = true;
        }
        row.emplace_back(text);
    }

private:
    static constexpr qsizetype kLongest = 128;
    static constexpr size_t kKept = 4096;

    // The slots stay a power of two and at most half full.
    void grow() {
        slots_.assign(slots_.empty() ? 64 : 2 * slots_.size(), -1);
        const size_t mask = slots_.size() - 1;
        for (size_t k = 0; k < entries_.size(); ++k) {
            size_t at = size_t(entries_[k].hash) & mask;
            while (slots_[at] >= 0) at = (at + 1) & mask;
            slots_[at] = int(k);
        }
    }

    static quint64 hashOf(const char* s, qsizetype n) {
        static const quint64 seed = quint64(QHashSeed::globalSeed()) | 1;
        quint64 h = seed ^ (quint64(n) * 0x9e3779b97f4a7c15ull);
        qsizetype k = 0;
        for (; k + 8 <= n; k += 8) {
            quint64 w;
            std::memcpy(&w, s + k, 8);
            h = (h ^ w) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        quint64 w = 0;
        std::memcpy(&w, s + k, size_t(n - k));
        h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 29);
    }

    struct Entry {
        quint64 hash;
        size_t offset;  // of its bytes in bytes_
        qsizetype size;
        QString text;
    };
    std::vector<int> slots_;  // index into entries_, -1 when free
    std::vector<Entry> entries_;
    std::string bytes_;  // the texts kept, one after the other
    size_t lookups_ = 0, hits_ = 0;
    int last_ = -1;  // the entry met or kept last, -1 before the first
    bool off_ = false;
};

}  // namespace

struct ReadCache::State {
    std::vector<TextColumn> texts;
    LocalTimes times;
    size_t rows = 0;  // of the last run
};

ReadCache::ReadCache() = default;
ReadCache::~ReadCache() = default;

void ReadCache::clear() {
    state.reset();
}

namespace {

// Turns the cells of one result into values, straight from the engine's bytes. What it learns
// of the columns' texts and days lives in the caller's cache when there is one, for the next run.
class CellReader {
public:
    CellReader(int columns, const ReadOptions& options) : defer_(options.deferDateTimes) {
        ReadCache::State* kept = nullptr;
        if (options.cache) {
            if (!options.cache->state)
                options.cache->state = std::make_unique<ReadCache::State>();
            kept = options.cache->state.get();
        } else {
            own_ = std::make_unique<ReadCache::State>();
            kept = own_.get();
        }
        if (kept->texts.size() != size_t(columns))
            kept->texts = std::vector<TextColumn>(size_t(columns));
        texts_ = &kept->texts;
        times_ = &kept->times;
        rows_ = &kept->rows;
    }

    // Text cells of String columns as the engine's UTF-8 bytes (selectEachUtf8).
    bool utf8 = false;

    // Rows the last run of a kept reader gave, so the next one can make room for as many.
    size_t rowsBefore() const { return *rows_; }
    void rowsRead(size_t rows) { *rows_ = rows; }

    void text(Row& row, int column, const char* s, qsizetype n) { (*texts_)[size_t(column)].put(row, s, n); }

    // "YYYY-MM-DD[ T]HH:MM[:SS[.fff...]]" or "YYYY-MM-DD" as both engines write them, onto the end
    // of the row; false, and nothing added, when the text is not one.
    bool dateTime(Row& row, const char* s, qsizetype n) {
        if (n < 10 || s[4] != '-' || s[7] != '-')
            return false;
        const int year = digitsAt(s, 4), month = digitsAt(s + 5, 2), day = digitsAt(s + 8, 2);
        if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
            return false;
        int msOfDay = 0;
        if (n != 10) {
            if (n < 16)
                return false;
            const int hour = qMax(0, digitsAt(s + 11, 2)), minute = qMax(0, digitsAt(s + 14, 2));
            int sec = 0, msec = 0;
            if (n >= 19)
                sec = qMax(0, digitsAt(s + 17, 2));
            if (n > 20 && s[19] == '.') {
                int scale = 100;
                for (qsizetype k = 20; k < n && scale > 0 && unsigned(s[k]) - unsigned('0') <= 9;
                     ++k, scale /= 10)
                    msec += (s[k] - '0') * scale;
            }
            if (hour > 23 || minute > 59 || sec > 59)
                return false;
            msOfDay = ((hour * 60 + minute) * 60 + sec) * 1000 + msec;
        }
        const qint64 epochDay = LocalTimes::epochDay(year, month, day);
        if (defer_) {
            const PendingDateTime pending{epochDay * LocalTimes::kMsPerDay + msOfDay};
            row.emplace_back(QMetaType::fromType<PendingDateTime>(), &pending);
        } else
            row.emplace_back(times_->make(epochDay, msOfDay));
        return true;
    }

private:
    static int daysInMonth(int year, int month) {
        static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : days[month - 1];
    }

    bool defer_;
    std::unique_ptr<ReadCache::State> own_;
    std::vector<TextColumn>* texts_ = nullptr;
    LocalTimes* times_ = nullptr;
    size_t* rows_ = nullptr;
};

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
            return v.toBool() ? "1" : "0";
        case QMetaType::QDateTime:
            return isoBytes(v.toDateTime());
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate).toUtf8();
        case QMetaType::QByteArray:
            return "\\x" + v.toByteArray().toHex();
        case QMetaType::Double:
            // The shortest text that reads back as the same double: the server reads an untyped
            // value beside a numeric as numeric, where 0.9's seventeen digits would be above 0.9.
            return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return v.toString().toUtf8();
    }
}

// Portable functions for SQLite.

void sqlGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    const QByteArray now = isoText(QDateTime::currentDateTime()).toUtf8();
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

void sqlLeftRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    const int count = qMax(0, sqlite3_value_int(argv[1]));
    const bool left = sqlite3_user_data(ctx) != nullptr;
    const QByteArray part = (left ? s.left(count) : s.right(count)).toUtf8();
    sqlite3_result_text(ctx, part.constData(), int(part.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Backends.

class Connection::Backend {
public:
    virtual ~Backend() = default;
    // Runs the statement; fills result when given (its columns only when each is given, each row
    // then going to each); returns rows changed. Throws DbError.
    virtual int run(const QString& sql, const Params& params, ResultSet* result, qint64* insertedId,
                    const Connection::RowSink* each = nullptr, const ReadOptions& read = {}) = 0;
    virtual void script(const QString& text) = 0;
    virtual TableInfo readTable(const QString& table) = 0;
    virtual void* handle() const = 0;
    virtual void clearCache() = 0;
    // Runs a statement that returns no rows with its placeholders bound by position.
    // textBytes, when given, marks the QByteArray values that are UTF-8 text (textInto).
    virtual int runValues(const QString& sql, const std::vector<QVariant>& values,
                          const std::vector<bool>* textBytes = nullptr) = 0;
    SqlTarget target;
    bool utf8Text = false;  // run() hands text cells of String columns over as UTF-8 bytes

    // The backend of a connection and its error report, for the functions of bulkrun.h.
    static Backend* of(Connection& con) {
        if (!con.backend_)
            con.fail(QStringLiteral("数据库未连接"), QString(), QStringLiteral("exec"));
        return con.backend_.get();
    }
    [[noreturn]] static void fail(Connection& con, const DbError& e) {
        con.fail(e.message(), e.sql(), e.place());
    }
};

namespace {

const QVariant& paramValue(const Params& params, const QString& name, const QString& sql, size_t position) {
    // Callers usually give the values in the order of the placeholders.
    if (position < params.values().size() && params.values()[position].first == name)
        return params.values()[position].second;
    const QVariant* v = params.find(name);
    if (!v)
        throw DbError(QStringLiteral("参数 %1 未赋值").arg(name), sql, QStringLiteral("bind"));
    return *v;
}

constexpr size_t kStatementCacheSize = 64;

// A text value as UTF-8 into `out`, whose storage is kept from value to value. Text with a
// surrogate goes through toUtf8, which also decides what a lone one becomes.
void utf8Into(const QString& s, QByteArray& out) {
    out.resize(3 * s.size());
    char* d = out.data();
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            *d++ = char(u);
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out = s.toUtf8();
            return;
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
    }
    out.resize(d - out.constData());
}

// Text handed over as UTF-8 bytes, bound as the bytes utf8Into would make of its QString: the same
// bytes when they are valid UTF-8, else those of QString::fromUtf8's reading of them.
void textInto(const QByteArray& bytes, QByteArray& out) {
    if (!QByteArrayView(bytes).isValidUtf8()) {
        out = QString::fromUtf8(bytes).toUtf8();
        return;
    }
    out.resize(bytes.size());
    if (!bytes.isEmpty())
        std::memcpy(out.data(), bytes.constData(), size_t(bytes.size()));
}

void checkValueCount(size_t given, size_t placeholders, const QString& sql) {
    if (given != placeholders)
        throw DbError(QStringLiteral("参数个数不符：%1 个值，%2 个参数").arg(given).arg(placeholders), sql,
                      QStringLiteral("bind"));
}

class SqliteBackend final : public Connection::Backend {
public:
    SqliteBackend(sqlite3* db, Database own) : db_(db), own_(own) {}
    ~SqliteBackend() override { clearCache(); }

    void* handle() const override { return db_; }

    void clearCache() override {
        for (auto& s : cache_) sqlite3_finalize(s.stmt);
        cache_.clear();
        index_.clear();
    }

    int run(const QString& sql, const Params& params, ResultSet* result, qint64* insertedId,
            const Connection::RowSink* each = nullptr, const ReadOptions& read = {}) override {
        Statement& st = prepare(sql);
        sqlite3_stmt* stmt = st.stmt;
        sqlite3_reset(stmt);
        // Every placeholder is bound again below, which releases its previous value.
        const int count = int(st.params.size());
        for (int k = 1; k <= count; ++k)
            bind(stmt, k, paramValue(params, st.params[size_t(k - 1)], sql, size_t(k - 1)),
                 st.held[size_t(k - 1)]);
        // Also resets the statement when a row's receiver throws, so no read stays open.
        const auto releaseLarge = qScopeGuard([&st] {
            sqlite3_reset(st.stmt);
            st.releaseLarge();
        });
        const int columns = sqlite3_column_count(stmt);
        if (result && result->columns.empty()) {
            result->columns.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                Column col;
                col.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
                col.type = typeFromDeclaration(sqlite3_column_decltype(stmt, c));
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
            if (!result)
                continue;
            row.clear();
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) cell(row, reader, stmt, c, types[size_t(c)]);
            if (each)
                (*each)(result->columns, row);
            else
                result->rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_reset(stmt);
            throw DbError(message, sql, QStringLiteral("step"));
        }
        if (result && !each)
            reader.rowsRead(result->rows.size());
        const int changed = columns == 0 ? sqlite3_changes(db_) : 0;
        if (insertedId)
            *insertedId = sqlite3_last_insert_rowid(db_);
        sqlite3_reset(stmt);
        return changed;
    }

    int runValues(const QString& sql, const std::vector<QVariant>& values,
                  const std::vector<bool>* textBytes) override {
        // The statement run last is the same text, not only an equal one, when a caller runs
        // one statement row after row: it is found without hashing the text.
        const bool same = !cache_.empty() && cache_.front().sql.constData() == sql.constData() &&
                          cache_.front().sql.size() == sql.size();
        Statement& st = same ? cache_.front() : prepare(sql);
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

    void script(const QString& text) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, translateSql(text, target).text.toUtf8().constData(), nullptr, nullptr,
                         &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : "error");
            sqlite3_free(error);
            throw DbError(message, text, QStringLiteral("script"));
        }
    }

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

        void releaseLarge() {
            for (size_t k = 0; k < held.size(); ++k)
                if (held[k].size() > kLargestHeld) {
                    sqlite3_bind_null(stmt, int(k + 1));
                    held[k] = QByteArray();
                }
        }
        static constexpr qsizetype kLargestHeld = 64 * 1024;
    };

    Statement& prepare(const QString& sql) {
        if (auto it = index_.find(sql); it != index_.end()) {
            cache_.splice(cache_.begin(), cache_, it->second);
            return cache_.front();
        }
        const QByteArray text = translateSql(sql, target).text.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)), sql, QStringLiteral("prepare"));
        if (!stmt)
            throw DbError(QStringLiteral("空语句"), sql, QStringLiteral("prepare"));
        if (cache_.size() >= kStatementCacheSize) {
            sqlite3_finalize(cache_.back().stmt);
            index_.erase(cache_.back().sql);
            cache_.pop_back();
        }
        std::vector<QString> names;
        for (int k = 1; k <= sqlite3_bind_parameter_count(stmt); ++k) {
            const char* raw = sqlite3_bind_parameter_name(stmt, k);
            if (!raw) {
                sqlite3_finalize(stmt);
                throw DbError(QStringLiteral("只支持命名参数"), sql, QStringLiteral("bind"));
            }
            names.push_back(QString::fromUtf8(raw + 1));
        }
        std::vector<QByteArray> held(names.size());
        cache_.push_front(Statement{sql, stmt, std::move(names), std::move(held)});
        index_[sql] = cache_.begin();
        return cache_.front();
    }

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
                held = std::move(bytes);
                return;
            case QMetaType::QDateTime:
                bytes = isoBytes(v.toDateTime());
                break;
            case QMetaType::QDate:
                bytes = v.toDate().toString(Qt::ISODate).toUtf8();
                break;
            default:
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
            case SQLITE_INTEGER:
                if (type == FieldType::Float)
                    row.emplace_back(double(sqlite3_value_int64(value)));
                else if (type == FieldType::String)
                    row.emplace_back(QString::number(sqlite3_value_int64(value)));
                else
                    row.emplace_back(qlonglong(sqlite3_value_int64(value)));
                return;
            case SQLITE_FLOAT:
                if (type == FieldType::String)
                    row.emplace_back(QString::number(sqlite3_value_double(value), 'g', 15));
                else
                    row.emplace_back(sqlite3_value_double(value));
                return;
            case SQLITE_BLOB:
                row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                                            sqlite3_value_bytes(value)));
                return;
            default: {
                const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(value));
                const int len = sqlite3_value_bytes(value);
                if (type == FieldType::DateTime && reader.dateTime(row, raw, len))
                    return;
                if (type == FieldType::String && reader.utf8)
                    row.emplace_back(QByteArray::fromRawData(raw, len));
                else
                    reader.text(row, c, raw, len);
            }
        }
    }

    sqlite3* db_;
    Database own_;
    std::list<Statement> cache_;
    std::unordered_map<QString, std::list<Statement>::iterator> index_;
};

class PgBackend final : public Connection::Backend {
public:
    PgBackend(PGconn* conn, Database own, const ConnectionSettings& settings)
        : conn_(conn), own_(own), ownSchema_(settings.schemaName(own)) {}
    ~PgBackend() override = default;  // the statements die with the connection

    void* handle() const override { return conn_; }
    void clearCache() override {
        if (!cache_.empty())
            PQclear(PQexec(conn_, "deallocate all"));
        cache_.clear();
        index_.clear();
        relations_.clear();
    }

    int run(const QString& sql, const Params& params, ResultSet* result, qint64* insertedId,
            const Connection::RowSink* each = nullptr, const ReadOptions& read = {}) override {
        Statement& st = prepare(sql);
        std::vector<QByteArray> texts(size_t(st.placeholders.size()));
        std::vector<const char*> values(size_t(st.placeholders.size()));
        for (qsizetype k = 0; k < st.placeholders.size(); ++k) {
            const QVariant& v = paramValue(params, st.placeholders[k], sql, size_t(k));
            if (v.isNull()) {
                values[size_t(k)] = nullptr;
            } else {
                texts[size_t(k)] = pgText(v);
                values[size_t(k)] = texts[size_t(k)].constData();
            }
        }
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
                row.clear();
                row.reserve(columns);
                for (int c = 0; c < columns; ++c) cell(row, reader, res, r, c, types[size_t(c)]);
                if (each)
                    (*each)(result->columns, row);
                else
                    result->rows.push_back(std::move(row));
            }
        }
        if (insertedId)
            *insertedId =
                (columns > 0 && PQntuples(res) > 0) ? QByteArray(PQgetvalue(res, 0, 0)).toLongLong() : 0;
        return status == PGRES_COMMAND_OK ? QByteArray(PQcmdTuples(res)).toInt() : 0;
    }

    int runValues(const QString& sql, const std::vector<QVariant>& values,
                  const std::vector<bool>* textBytes) override {
        Statement& st = prepare(sql);
        checkValueCount(values.size(), size_t(st.placeholders.size()), sql);
        // The texts are kept between runs, so their buffers are reused.
        texts_.resize(values.size());
        std::vector<const char*> pointers(values.size());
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
            pointers[k] = texts_[k].constData();
        }
        PGresult* res = PQexecPrepared(conn_, st.name.constData(), int(pointers.size()), pointers.data(),
                                       nullptr, nullptr, 0);
        const Result guard{res};
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw error(res, sql, QStringLiteral("exec"));
        return status == PGRES_COMMAND_OK ? QByteArray(PQcmdTuples(res)).toInt() : 0;
    }

    void script(const QString& text) override {
        PGresult* res = PQexec(conn_, translateSql(text, target).text.toUtf8().constData());
        const Result guard{res};
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            throw error(res, text, QStringLiteral("script"));
    }

    TableInfo readTable(const QString& table) override {
        QString schema, name = table;
        if (const qsizetype dot = table.indexOf(QLatin1Char('.')); dot > 0) {
            schema = table.left(dot);
            name = table.mid(dot + 1);
        }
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
            if (rs.rows.empty())
                continue;
            TableInfo info;
            info.name = (s == ownSchema_ ? QString() : aliasFor(s) + QLatin1Char('.')) + name.toLower();
            std::vector<std::pair<int, QString>> keys;
            for (const Row& r : rs.rows) {
                const QString col = r[0].toString();
                info.columns.append(col);
                if (r[3].toInt() == 1)
                    keys.emplace_back(r[4].toInt(), col);
                if (!r[1].toString().isEmpty() || r[2].toString().startsWith(QLatin1String("nextval(")))
                    info.autoColumn = col;
            }
            std::sort(keys.begin(), keys.end());
            for (auto& k : keys) info.primaryKey.append(k.second);
            return info;
        }
        return {};
    }

private:
    struct Result {
        PGresult* res;
        ~Result() { PQclear(res); }
    };
    struct Statement {
        QString sql;
        QByteArray name;
        QStringList placeholders;
    };
    struct Relation {
        QString name;
        std::vector<QString> attributes;  // by attnum
    };

    // The columns of a result (or of a prepared statement's description).
    void describe(PGresult* res, std::vector<Column>& out) {
        for (int c = 0; c < PQnfields(res); ++c) {
            Column col;
            col.name = QString::fromUtf8(PQfname(res, c));
            col.type = typeFromOid(PQftype(res, c));
            if (const Oid table = PQftable(res, c); table != InvalidOid) {
                const Relation& rel = relation(table);
                col.table = rel.name;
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
        PQsetSingleRowMode(conn_);
        const int columns = int(result.columns.size());
        std::vector<FieldType> types;
        for (const Column& col : result.columns) types.push_back(col.type);
        CellReader reader(columns, ReadOptions{});
        reader.utf8 = utf8Text;
        Row row;
        std::exception_ptr stopped;
        std::optional<DbError> failed;
        while (PGresult* res = PQgetResult(conn_)) {
            const Result guard{res};
            const ExecStatusType status = PQresultStatus(res);
            if (status == PGRES_SINGLE_TUPLE) {
                if (stopped || failed || PQnfields(res) != columns)
                    continue;
                row.clear();
                row.reserve(columns);
                for (int c = 0; c < columns; ++c) cell(row, reader, res, 0, c, types[size_t(c)]);
                try {
                    each(result.columns, row);
                } catch (...) {
                    stopped = std::current_exception();
                }
            } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !failed) {
                failed = error(res, sql, QStringLiteral("exec"));
            }
        }
        if (stopped)
            std::rethrow_exception(stopped);
        if (failed)
            throw *failed;
        return 0;
    }

    QString aliasFor(const QString& schema) const {
        if (schema == target.sysSchema)
            return aliasOf(Database::System);
        if (schema == target.bizSchema)
            return aliasOf(Database::Business);
        return schema;
    }

    DbError error(PGresult* res, const QString& sql, const QString& place) const {
        const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        QString message = QString::fromUtf8(primary ? primary : PQerrorMessage(conn_)).trimmed();
        if (message.isEmpty())
            message = QStringLiteral("数据库连接已断开");
        return DbError(message, sql, place);
    }

    Statement& prepare(const QString& sql) {
        if (auto it = index_.find(sql); it != index_.end()) {
            cache_.splice(cache_.begin(), cache_, it->second);
            return cache_.front();
        }
        const TranslatedSql translated = translateSql(sql, target);
        const QByteArray name = "torva_s" + QByteArray::number(++counter_);
        PGresult* res = PQprepare(conn_, name.constData(), translated.text.toUtf8().constData(),
                                  int(translated.placeholders.size()), nullptr);
        const Result guard{res};
        if (PQresultStatus(res) != PGRES_COMMAND_OK)
            throw error(res, sql, QStringLiteral("prepare"));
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
                if (attnum >= int(rel.attributes.size()))
                    rel.attributes.resize(attnum + 1);
                rel.attributes[attnum] = QString::fromUtf8(PQgetvalue(res, r, 1));
            }
        }
        return relations_.emplace(oid, std::move(rel)).first->second;
    }

    // One cell onto the end of the row.
    static void cell(Row& row, CellReader& reader, PGresult* res, int r, int c, FieldType type) {
        if (PQgetisnull(res, r, c)) {
            row.emplace_back();
            return;
        }
        const char* raw = PQgetvalue(res, r, c);
        const int len = PQgetlength(res, r, c);
        switch (type) {
            case FieldType::Integer: {
                qlonglong v = 0;
                if (const auto r = std::from_chars(raw, raw + len, v);
                    r.ec == std::errc() && r.ptr == raw + len)
                    row.emplace_back(v);
                else
                    row.emplace_back(QByteArray::fromRawData(raw, len).toLongLong());
                return;
            }
            case FieldType::Float: {
                double v = 0;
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
                if (len >= 2 && raw[0] == '\\' && raw[1] == 'x')
                    row.emplace_back(QByteArray::fromHex(QByteArray(raw + 2, len - 2)));
                else
                    row.emplace_back(QByteArray(raw, len));
                return;
            case FieldType::DateTime:
                if (!reader.dateTime(row, raw, len))
                    reader.text(row, c, raw, len);
                return;
            default:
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
    std::list<Statement> cache_;
    std::unordered_map<QString, std::list<Statement>::iterator> index_;
    std::unordered_map<Oid, Relation> relations_;
    std::vector<QByteArray> texts_;  // the values of runValues as text
};

}  // namespace

// Connection.

Connection::Connection(Database own) : own_(own) {}

Connection::~Connection() {
    close();
}

bool Connection::isOpen() const {
    return backend_ != nullptr;
}

Engine Connection::engine() const {
    return settings_.engine();
}

void* Connection::nativeHandle() const {
    return backend_ ? backend_->handle() : nullptr;
}

void Connection::fail(const QString& message, const QString& sql, const QString& place) {
    DbError error(message, sql, place);
    if (onError)
        onError(error);
    throw error;
}

void Connection::open(const ConnectionSettings& settings, bool createFiles) {
    // Without TZ the C library looks at /etc/localtime for every local time it converts, which
    // is most of the cost of reading date-time cells; naming the same zone file makes it read once.
    // Each conversion also looks TZ up in the environment, one entry after the other: at the head
    // of the environment it is found at the first.
    static const bool zoneNamed = [] {
        if (!qEnvironmentVariableIsSet("TZ"))
            qputenv("TZ", ":/etc/localtime");
        for (char** entry = environ; entry && *entry; ++entry)
            if (std::strncmp(*entry, "TZ=", 3) == 0) {
                std::swap(*entry, environ[0]);
                break;
            }
        return true;
    }();
    (void)zoneNamed;
    // A result is held as one small block per row; freed together they leave megabytes at the top
    // of the heap, which the C library hands back to the system at once, so the next refresh of
    // the same screen faults every page in again (most of its time). Freed heap up to 64 MB stays
    // with the program, and blocks up to 32 MB come from the heap rather than fresh mappings.
    static const bool heapKept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)heapKept;
    close();
    settings_ = settings;
    qtName_ = QStringLiteral("torva-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Database other = own_ == Database::System ? Database::Business : Database::System;
    SqlTarget target{settings.engine(), settings.schemaName(Database::System),
                     settings.schemaName(Database::Business)};

    if (settings.engine() == Engine::SQLite) {
        // Only the own file is required: a missing other file fails that database's own connection.
        if (!createFiles && !QFileInfo::exists(settings.sqliteFile(own_))) {
            QSqlDatabase::removeDatabase(qtName_);
            fail(QStringLiteral("数据库文件不存在：") + QDir::toNativeSeparators(settings.sqliteFile(own_)),
                 {}, QStringLiteral("open"));
        }
        std::vector<Database> dbs{own_};
        if (settings.withOther && (createFiles || QFileInfo::exists(settings.sqliteFile(other))))
            dbs.push_back(other);
        {
            QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
            qdb.setDatabaseName(QStringLiteral(":memory:"));
            if (!qdb.open()) {
                const QString message = qdb.lastError().text();
                qdb = QSqlDatabase();
                QSqlDatabase::removeDatabase(qtName_);
                fail(message, {}, QStringLiteral("open"));
            }
        }
        auto* handle =
            *static_cast<sqlite3* const*>(QSqlDatabase::database(qtName_, false).driver()->handle().data());
        sqlite3_busy_timeout(handle, settings.timeoutSeconds * 1000);
        sqlite3_create_function_v2(handle, "getdate", 0, SQLITE_UTF8, nullptr, sqlGetDate, nullptr, nullptr,
                                   nullptr);
        static int leftTag = 1;
        sqlite3_create_function_v2(handle, "torva_left", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &leftTag,
                                   sqlLeftRight, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(handle, "torva_right", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   sqlLeftRight, nullptr, nullptr, nullptr);
        backend_ = std::make_unique<SqliteBackend>(handle, own_);
        backend_->target = target;
        try {
            for (Database db : dbs) {
                exec(QStringLiteral("attach database :file as ") + aliasOf(db),
                     Params{{QStringLiteral("file"), settings.sqliteFile(db)}});
                // WAL lets a second program read while one writes; NORMAL keeps commits quick.
                execScript(QStringLiteral("pragma %1.journal_mode = wal; pragma %1.synchronous = normal;")
                               .arg(aliasOf(db)));
            }
            execScript(QStringLiteral("pragma foreign_keys = on;"));
        } catch (const DbError&) {
            close();
            throw;
        }
        return;
    }

    // PostgreSQL
    const QString server = settings.server.trimmed();
    QString host = server;
    int port = 5432;
    if (const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
        colon > 0 && !server.contains(QLatin1Char(']'))) {
        host = server.left(colon);
        port = server.mid(colon + 1).toInt();
    }
    {
        QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), qtName_);
        qdb.setHostName(host);
        qdb.setPort(port);
        qdb.setDatabaseName(settings.pgDatabase.isEmpty() ? QStringLiteral("torva") : settings.pgDatabase);
        qdb.setUserName(settings.user);
        qdb.setPassword(settings.password);
        qdb.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(settings.timeoutSeconds));
        if (!qdb.open()) {
            QString message = qdb.lastError().databaseText().trimmed();
            if (message.isEmpty())
                message = qdb.lastError().text();
            qdb = QSqlDatabase();
            QSqlDatabase::removeDatabase(qtName_);
            fail(message, {}, QStringLiteral("open"));
        }
    }
    auto* handle =
        *static_cast<PGconn* const*>(QSqlDatabase::database(qtName_, false).driver()->handle().data());
    backend_ = std::make_unique<PgBackend>(handle, own_, settings);
    backend_->target = target;
    try {
        const QString ownSchema = sqlIdentifier(settings.schemaName(own_));
        const QString otherSchema = sqlIdentifier(settings.schemaName(other));
        execScript(QStringLiteral("set client_min_messages = warning; set bytea_output = hex; set "
                                  "search_path = %1, %2, public;")
                       .arg(ownSchema, otherSchema));
        // A schema that does not exist would silently resolve names in the other one.
        if (!createFiles && scalar(QStringLiteral("select count(*) from pg_namespace where nspname = :s"),
                                   Params{{QStringLiteral("s"), settings.schemaName(own_)}})
                                    .toInt() == 0)
            fail(QStringLiteral("数据库不存在：") + settings.schemaName(own_), {}, QStringLiteral("open"));
        if (scalar(QStringLiteral("select to_regprocedure('public.getdate()') is null")).toBool()) {
            // The first connection of a new database defines the portable function.
            try {
                execScript(
                    QStringLiteral("create or replace function public.getdate() returns timestamp "
                                   "language sql stable as 'select localtimestamp(3)'"));
            } catch (const DbError&) {
            }
        }
    } catch (const DbError&) {
        close();
        throw;
    }
}

void Connection::close() {
    tables_.clear();
    depth_ = 0;
    backend_.reset();
    if (!qtName_.isEmpty()) {
        {
            QSqlDatabase qdb = QSqlDatabase::database(qtName_, false);
            if (qdb.isValid())
                qdb.close();
        }
        QSqlDatabase::removeDatabase(qtName_);
        qtName_.clear();
    }
}

QString Connection::translate(const QString& sql) const {
    if (!backend_)
        return sql;
    return translateSql(sql, backend_->target).text;
}

int Connection::exec(const QString& sql, const Params& params) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("exec"));
    // A batch of statements runs whole; only single statements take parameters.
    if (params.empty() && hasSeveralStatements(sql)) {
        execScript(sql);
        return 0;
    }
    try {
        return backend_->run(sql, params, nullptr, nullptr);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
}

ResultSet Connection::select(const QString& sql, const Params& params) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("select"));
    ResultSet rs;
    try {
        backend_->run(sql, params, &rs, nullptr);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    return rs;
}

ResultSet Connection::select(const QString& sql, const Params& params, const ReadOptions& options) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("select"));
    ResultSet rs;
    try {
        backend_->run(sql, params, &rs, nullptr, nullptr, options);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    return rs;
}

ResultSet Connection::selectEach(const QString& sql, const Params& params, const RowSink& each) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("select"));
    ResultSet rs;
    try {
        backend_->run(sql, params, &rs, nullptr, &each);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    return rs;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    const ResultSet rs = select(sql, params);
    if (rs.rows.empty() || rs.rows.front().empty())
        return {};
    return rs.rows.front().front();
}

qint64 Connection::insert(const QString& sql, const Params& params, const QString& autoColumn) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), sql, QStringLiteral("insert"));
    qint64 id = 0;
    const bool pg = engine() == Engine::PostgreSQL;
    const QString text = pg && !autoColumn.isEmpty() ? sql + QStringLiteral(" returning ") + autoColumn : sql;
    try {
        if (pg && autoColumn.isEmpty()) {
            backend_->run(text, params, nullptr, nullptr);
        } else if (pg) {
            ResultSet rs;
            backend_->run(text, params, &rs, nullptr);
            id = rs.rows.empty() ? 0 : rs.rows.front().front().toLongLong();
        } else {
            backend_->run(text, params, nullptr, &id);
            if (autoColumn.isEmpty())
                id = 0;
        }
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    return id;
}

void Connection::execScript(const QString& script) {
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), script, QStringLiteral("script"));
    try {
        backend_->script(script);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
}

void Connection::begin() {
    // SQLite takes the write lock at once, so two workstations never deadlock upgrading a read lock.
    const QString first =
        engine() == Engine::SQLite ? QStringLiteral("begin immediate") : QStringLiteral("begin");
    execScript(depth_ == 0 ? first : QStringLiteral("savepoint torva_sp%1").arg(depth_));
    ++depth_;
}

// The depth drops only once the engine took the commit: SQLite keeps a transaction whose commit it
// refused open, and the owner's rollback must still reach it.
void Connection::commit() {
    if (depth_ <= 0)
        return;
    const int level = depth_ - 1;
    execScript(level == 0 ? QStringLiteral("commit")
                          : QStringLiteral("release savepoint torva_sp%1").arg(level));
    depth_ = level;
}

void Connection::rollback() {
    if (depth_ <= 0)
        return;
    --depth_;
    if (depth_ == 0) {
        execScript(QStringLiteral("rollback"));
    } else {
        execScript(
            QStringLiteral("rollback to savepoint torva_sp%1; release savepoint torva_sp%1").arg(depth_));
    }
}

const TableInfo& Connection::tableInfo(const QString& table) {
    for (const auto& [name, info] : tables_)
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return info;
    if (!backend_)
        fail(QStringLiteral("数据库未连接"), {}, QStringLiteral("tableInfo"));
    TableInfo info;
    try {
        info = backend_->readTable(table);
    } catch (const DbError& e) {
        fail(e.message(), e.sql(), e.place());
    }
    tables_.emplace_back(table, std::move(info));
    return tables_.back().second;
}

void Connection::forgetTableInfo() {
    tables_.clear();
    if (backend_)
        backend_->clearCache();
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.begin();
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            connection_.rollback();
        } catch (const DbError&) {
        }
    }
}

void Transaction::commit() {
    connection_.commit();
    done_ = true;
}

// The functions of bulkrun.h.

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
