#pragma once
// Plain value types shared by the connection, the dataset and the stored-procedure call.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

namespace torva::db {

enum class Engine { SQLite, PostgreSQL };
// The two databases of the system; the names are also the aliases two-part names use in SQL.
enum class Database { System, Business };
QString aliasOf(Database db);  // "VuzSys" / "VuzDb"

enum class FieldType { String, Integer, Float, DateTime, Boolean, Blob, Unknown };

// Named values bound to ":name" placeholders; names compare case-insensitively, without the colon.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> values);
    void set(const QString& name, const QVariant& value);
    // Appends without looking for the name: for callers whose names are distinct already.
    void add(const QString& name, const QVariant& value) { values_.emplace_back(name, value); }
    void reserve(size_t n) { values_.reserve(n); }
    const QVariant* find(const QString& name) const;
    bool empty() const { return values_.empty(); }
    const std::vector<std::pair<QString, QVariant>>& values() const { return values_; }

private:
    std::vector<std::pair<QString, QVariant>> values_;
};

struct Column {
    QString name;
    FieldType type = FieldType::Unknown;
    QString table;   // base table the column comes from, empty for expressions
    QString origin;  // column name in that table
    int size = 0;    // declared length of a text column (varchar(20): 20); 0 when none is declared
};

using Row = std::vector<QVariant>;

struct ResultSet {
    std::vector<Column> columns;
    std::vector<Row> rows;
    int indexOf(const QString& name) const;  // -1 when absent; case-insensitive
};

// A date-time cell read from the engine but not yet made a QDateTime: its wall time, in
// milliseconds from 1970-01-01 00:00 of the local calendar. A dataset keeps such cells and makes
// each a local QDateTime when it is first read (most cells of a long list never are); no caller
// of the dataset or of the connection ever sees one.
struct PendingDateTime {
    qint64 wallMs = 0;
};

// Makes local QDateTimes from wall times. Most date-times of a list fall on a few days, so the
// zone offset of a day is asked of the C library once: a local QDateTime built from its wall time
// makes the library search for the offset every time, one built from the instant costs a single
// lookup.
class LocalTimes {
public:
    static constexpr qint64 kMsPerDay = 86400000;
    QDateTime make(qint64 epochDay, int msOfDay);
    QDateTime make(PendingDateTime pending);
    // Days since 1970-01-01 of a Gregorian date with a positive year.
    static qint64 epochDay(int year, int month, int day);

private:
    struct Day {
        qint64 epochDay = 0;
        qint64 offsetMs = 0;
        bool even = false;  // one offset from start to end: no zone change that day
        QDateTime midnight;
    };
    Day& dayOf(qint64 epochDay);

    static constexpr size_t kDaysKept = 64;
    std::vector<Day> days_;
    size_t last_ = 0;
};

}  // namespace torva::db

Q_DECLARE_METATYPE(torva::db::PendingDateTime)
