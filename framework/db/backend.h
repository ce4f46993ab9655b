#pragma once
// What the connection and its two engine backends share: the backend interface, the binding
// helpers and the reader that turns the engine's bytes into cells. Private to framework/db.
#include "framework/db/connection.h"

#include "framework/db/sqltext.h"
#include "framework/db/types.h"

#include <QByteArray>
#include <QDateTime>
#include <QHashSeed>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

struct sqlite3;
typedef struct pg_conn PGconn;

namespace torva::db {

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
    // ValuesBatch: a statement of runValues's kind whose answer may be read later, at the latest by
    // settle(), which throws the first error among the answers. By default each runs at once.
    virtual void queueValues(const QString& sql, const std::vector<QVariant>& values,
                             const std::vector<bool>* textBytes) {
        runValues(sql, values, textBytes);
    }
    virtual void settle() {}
    // Reads what is still queued and forgets its errors: an exception is already on its way.
    virtual void dropQueued() noexcept {}
    SqlTarget target;
    bool utf8Text = false;  // run() hands text cells of String columns over as UTF-8 bytes

    // The backend of a connection and its error report, for the functions of bulkrun.h.
    static Backend* of(Connection& con) {
        if (!con.backend_)
            con.fail(QStringLiteral("数据库未连接"), QString(), QStringLiteral("exec"));
        return con.backend_.get();
    }
    static Backend* of(Connection& con, std::nothrow_t) noexcept { return con.backend_.get(); }
    [[noreturn]] static void fail(Connection& con, const DbError& e) {
        con.fail(e.message(), e.sql(), e.place());
    }
};

// The backend of each engine over its open handle.
std::unique_ptr<Connection::Backend> sqliteBackend(sqlite3* db, Database own, int timeoutSeconds);
std::unique_ptr<Connection::Backend> pgBackend(PGconn* conn, Database own,
                                               const ConnectionSettings& settings);

// Value conversion.

inline QByteArray isoBytes(const QDateTime& dt) {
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

// n ASCII digits at p; -1 when one is not a digit.
inline int digitsAt(const char* p, int n) {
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

struct ReadCache::State {
    std::vector<TextColumn> texts;
    LocalTimes times;
    size_t rows = 0;  // of the last run
};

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

inline const QVariant& paramValue(const Params& params, const QString& name, const QString& sql,
                                  size_t position) {
    // Callers usually give the values in the order of the placeholders.
    if (position < params.values().size() && params.values()[position].first == name)
        return params.values()[position].second;
    const QVariant* v = params.find(name);
    if (!v)
        throw DbError(QStringLiteral("参数 %1 未赋值").arg(name), sql, QStringLiteral("bind"));
    return *v;
}

inline constexpr size_t kStatementCacheSize = 64;

// A text value as UTF-8 into `out`, whose storage is kept from value to value. Text with a
// surrogate goes through toUtf8, which also decides what a lone one becomes.
inline void utf8Into(const QString& s, QByteArray& out) {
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
inline void textInto(const QByteArray& bytes, QByteArray& out) {
    if (!QByteArrayView(bytes).isValidUtf8()) {
        out = QString::fromUtf8(bytes).toUtf8();
        return;
    }
    out.resize(bytes.size());
    if (!bytes.isEmpty())
        std::memcpy(out.data(), bytes.constData(), size_t(bytes.size()));
}

inline void checkValueCount(size_t given, size_t placeholders, const QString& sql) {
    if (given != placeholders)
        throw DbError(QStringLiteral("参数个数不符：%1 个值，%2 个参数").arg(given).arg(placeholders), sql,
                      QStringLiteral("bind"));
}

}  // namespace torva::db
