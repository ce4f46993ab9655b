#include "framework/platform/plantdb.h"

#include <QAtomicInt>
#include <QDate>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace torva::platform {

namespace {

struct Pair {
    QString key, value;
};

// Splits "k=v;k=v" with values in double or single quotes (OLE DB) or braces (ODBC) kept whole.
std::vector<Pair> splitPairs(const QString& text) {
    std::vector<Pair> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == QLatin1Char(' ')) ++i;
        QString value;
        if (i < n &&
            (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('{'))) {
            const QChar close = text[i] == QLatin1Char('{') ? QLatin1Char('}') : text[i];
            const qsizetype end = text.indexOf(close, i + 1);
            value = text.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, (semi < 0 ? n : semi) - i).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        if (!key.isEmpty())
            out.push_back({key, value});
    }
    return out;
}

QString valueOf(const std::vector<Pair>& pairs, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        for (const Pair& p : pairs)
            if (p.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return p.value;
    return {};
}

// An ODBC value in braces when it holds a character the driver manager would split on.
QString odbcValue(const QString& value) {
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
        value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('=')) || value != value.trimmed())
        return QLatin1Char('{') + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}")) +
               QLatin1Char('}');
    return value;
}

void append(QString& out, const char* key, const QString& value) {
    if (value.isEmpty())
        return;
    out += QLatin1String(key) + QLatin1Char('=') + odbcValue(value) + QLatin1Char(';');
}

QString fromSqlOleDb(const std::vector<Pair>& pairs) {
    // Data Source: host, host\instance or host,port.
    QString host = valueOf(pairs, {"Data Source", "Server", "Address", "Addr"});
    QString port;
    if (const qsizetype comma = host.indexOf(QLatin1Char(',')); comma >= 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    if (host.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        host = host.mid(4);
    QString out = QStringLiteral("Driver=FreeTDS;");
    append(out, "Server", host);
    append(out, "Port", port);
    append(out, "Database", valueOf(pairs, {"Initial Catalog", "Database"}));
    append(out, "UID", valueOf(pairs, {"User ID", "UID", "User"}));
    append(out, "PWD", valueOf(pairs, {"Password", "PWD"}));
    return out;
}

QString fromJet(const std::vector<Pair>& pairs) {
    QString out = QStringLiteral("Driver=MDBTools;");
    append(out, "DBQ", valueOf(pairs, {"Data Source"}));
    return out;
}

}  // namespace

QString odbcConnectionString(const QString& stored) {
    const QString text = stored.trimmed();
    const std::vector<Pair> pairs = splitPairs(text);
    const QString provider = valueOf(pairs, {"Provider"}).trimmed();
    if (provider.isEmpty()) {
        if (!valueOf(pairs, {"Driver"}).isEmpty() || !valueOf(pairs, {"DSN"}).isEmpty())
            return text;
        throw PlantDbError(QStringLiteral("连接字符串格式不能识别！"));
    }
    if (provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) ||
        provider.startsWith(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) ||
        provider.startsWith(QLatin1String("MSOLEDBSQL"), Qt::CaseInsensitive))
        return fromSqlOleDb(pairs);
    if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive) ||
        provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive))
        return fromJet(pairs);
    throw PlantDbError(QStringLiteral("%1 数据格式不能识别！").arg(provider));
}

QString plantDateLiteral(const QString& kind, const QDate& date) {
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (kind == QString::fromUtf16(kPlantSqlServer))
        return QLatin1Char('\'') + day + QLatin1Char('\'');
    if (kind == QString::fromUtf16(kPlantAccess))
        return QLatin1Char('#') + day + QLatin1Char('#');
    return {};
}

PlantDatabase::PlantDatabase() {
    static QAtomicInt serial;
    name_ = QStringLiteral("torva_plant_%1").arg(serial.fetchAndAddRelaxed(1));
}

PlantDatabase::~PlantDatabase() {
    close();
}

bool PlantDatabase::isOpen() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void PlantDatabase::close() {
    if (!QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    secret_.clear();
}

namespace {

// The driver's complaint without anything of the connection string (a driver may echo a key).
QString scrubbed(QString text, const QString& secret) {
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("***"));
    for (const Pair& p : splitPairs(secret))
        if (p.value.size() >= 3)
            text.replace(p.value, QStringLiteral("***"));
    return text;
}

}  // namespace

void PlantDatabase::open(const QString& storedConnection) {
    close();
    const QString odbc = odbcConnectionString(storedConnection);
    secret_ = odbc;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
    db.setDatabaseName(odbc);
    if (!db.open()) {
        const QString why =
            scrubbed(db.lastError().text(), storedConnection.trimmed() + QLatin1Char(';') + odbc);
        db = QSqlDatabase();
        close();
        throw PlantDbError(why);
    }
}

PlantRows PlantDatabase::select(const QString& sql, int maxRows) {
    if (!isOpen())
        throw PlantDbError(QStringLiteral("拌机数据库未连接"));
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw PlantDbError(scrubbed(query.lastError().text(), secret_));
    PlantRows out;
    const QSqlRecord record = query.record();
    for (int c = 0; c < record.count(); ++c) out.columns << record.fieldName(c);
    while (query.next()) {
        if (int(out.rows.size()) >= maxRows)
            throw PlantDbError(QStringLiteral("数据超过%1条！").arg(maxRows));
        std::vector<QVariant> row;
        row.reserve(size_t(out.columns.size()));
        for (int c = 0; c < out.columns.size(); ++c) row.push_back(query.value(c));
        out.rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw PlantDbError(scrubbed(query.lastError().text(), secret_));
    return out;
}

}  // namespace torva::platform
