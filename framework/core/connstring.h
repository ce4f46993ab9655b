#pragma once
// Connection strings of the form "Data Source=...;Initial Catalog=...;User ID=...;Password=...".
// Values holding ";" or quotes are double-quoted. The text is kept for reference only: the
// connections are opened from the link values themselves.
#include <QString>

namespace torva::core {

QString connectionString(const QString& server, const QString& database, const QString& user,
                         const QString& password);

}  // namespace torva::core
