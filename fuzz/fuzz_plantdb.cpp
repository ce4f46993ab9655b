// The plant-database settings on any text: the input is the source kind, the day (yyyy-MM-dd),
// the stored connection string (a line each) and the source query. A connection string is
// translated or refused with PlantDbError; an OLE DB one becomes an ODBC string whose keys are
// only those the translation writes, each once, whatever its values hold (so no value can add a
// key of its own, such as another driver). The source query gets the day in every placeholder
// and stays as written elsewhere; for the two kinds the import runs, none is left.
#include "framework/platform/plantdb.h"
#include "fuzz/fuzzsupport.h"

#include <QDate>
#include <QSet>
#include <optional>

using namespace torva::platform;
using torva::fuzz::require;

namespace {

// The keys of an ODBC connection string as a driver manager splits it ("k=v;" with values in
// braces, "}}" standing for "}"); nullopt when it is malformed.
std::optional<QStringList> odbcKeys(const QString& text) {
    QStringList keys;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq))
            return std::nullopt;
        keys << text.mid(i, eq - i).trimmed();
        i = eq + 1;
        if (i < n && text[i] == QLatin1Char('{')) {
            for (++i;; ++i) {
                if (i >= n)
                    return std::nullopt;
                if (text[i] != QLatin1Char('}'))
                    continue;
                if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
                    ++i;
                    continue;
                }
                break;
            }
            ++i;
            if (i < n && text[i] != QLatin1Char(';'))
                return std::nullopt;
            ++i;
        } else {
            i = semi < 0 ? n : semi + 1;
        }
    }
    return keys;
}

void checkTranslation(const QString& stored) {
    QString odbc;
    try {
        odbc = odbcConnectionString(stored);
    } catch (const PlantDbError&) {
        return;
    }
    const std::optional<QStringList> keys = odbcKeys(odbc);
    if (odbc == stored.trimmed())
        return;  // an ODBC string goes as it is
    require(keys.has_value(), "a translated string is well formed");
    QSet<QString> allowed;
    if (odbc.startsWith(QLatin1String("Driver=FreeTDS;")))
        allowed = {QStringLiteral("Server"), QStringLiteral("Port"), QStringLiteral("Database"),
                   QStringLiteral("UID"), QStringLiteral("PWD")};
    else if (odbc.startsWith(QLatin1String("Driver=MDBTools;")))
        allowed = {QStringLiteral("DBQ")};
    else
        torva::fuzz::broken("a translated string names its driver first");
    QSet<QString> seen;
    for (qsizetype k = 1; k < keys->size(); ++k) {
        const QString key = keys->at(k);
        require(allowed.contains(key) && !seen.contains(key), "only the translation's keys, each once");
        seen.insert(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    torva::fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    torva::fuzz::Fields fields(data, size);
    const QString kind = QString::fromUtf8(fields.next());
    const QDate day = QDate::fromString(QString::fromUtf8(fields.next()), QStringLiteral("yyyy-MM-dd"));
    checkTranslation(QString::fromUtf8(fields.next()));

    const QString sql = QString::fromUtf8(fields.rest());
    const QString placeholder = QStringLiteral("=:#tdate#");
    const QString query = plantSourceQuery(sql, kind, day);
    const QStringList pieces = sql.split(placeholder);
    require(query == pieces.join(QLatin1Char('=') + plantDateLiteral(kind, day)),
            "every placeholder gets the day and nothing else changes");
    // The import runs only the two kinds, whose literals never join the text round them into a
    // placeholder again.
    if (!plantDateLiteral(kind, day).isEmpty())
        require(!query.contains(placeholder), "no placeholder is left");
    return 0;
}
