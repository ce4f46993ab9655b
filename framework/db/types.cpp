#include "framework/db/types.h"

namespace torva::db {

QString aliasOf(Database db) {
    return db == Database::System ? QStringLiteral("VuzSys") : QStringLiteral("VuzDb");
}

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [name, value] : values) set(name, value);
}

static QString bareName(const QString& name) {
    return name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

void Params::set(const QString& name, const QVariant& value) {
    const QString key = bareName(name);
    for (auto& entry : values_) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    values_.emplace_back(key, value);
}

const QVariant* Params::find(const QString& name) const {
    const QString key = bareName(name);
    for (const auto& entry : values_)
        if (entry.first == key)
            return &entry.second;
    for (const auto& entry : values_)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return &entry.second;
    return nullptr;
}

int ResultSet::indexOf(const QString& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

}  // namespace torva::db
