#pragma once
// Plain value types shared by the connection, the dataset and the stored-procedure call.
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
};

using Row = std::vector<QVariant>;

struct ResultSet {
    std::vector<Column> columns;
    std::vector<Row> rows;
    int indexOf(const QString& name) const;  // -1 when absent; case-insensitive
};

}  // namespace torva::db
