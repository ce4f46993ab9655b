#pragma once
// Plant-database access: the batching plants' own control databases, read through ODBC (Qt's ODBC
// driver over unixODBC; FreeTDS for SQL Server, MDB Tools for Access). A plant's connection string
// is stored either in OLE DB form (Provider=SQLOLEDB, Jet or ACE), which is translated to those
// drivers' ODBC keys, or in ODBC form (Driver=… or DSN=…), which goes to the driver manager as it
// is. The string carries credentials: it never reaches a message or a log line; errors name the
// driver's complaint only.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace torva::platform {

// The kinds of plant database the import knows, exactly as the settings spell them.
inline constexpr char16_t kPlantSqlServer[] = u"SQLServer";
inline constexpr char16_t kPlantAccess[] = u"ACCESS";

// Why a plant database could not be used; what() and message() never hold the connection string.
class PlantDbError : public std::exception {
public:
    explicit PlantDbError(QString message) : message_(std::move(message)), bytes_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return bytes_.constData(); }

private:
    QString message_;
    QByteArray bytes_;
};

// The ODBC connection string for a stored one: an ODBC string unchanged; an OLE DB string of
// SQLOLEDB (to FreeTDS: Server, Port, Database, UID, PWD) or of Jet/ACE (to MDBTools: DBQ);
// another provider, or text of neither form, throws PlantDbError.
QString odbcConnectionString(const QString& stored);

// The literal of a date in a source query of the kind: 'yyyy-MM-dd' for SQL Server,
// #yyyy-MM-dd# for Access; empty for another kind.
QString plantDateLiteral(const QString& kind, const QDate& date);

// A mixer's source query for one day: every "=:#tdate#", spelled exactly so, becomes "=" and the
// date's literal of the kind; the rest of the query is left as written.
QString plantSourceQuery(const QString& sql, const QString& kind, const QDate& date);

// Rows of a source query, the columns by name as the source returned them.
struct PlantRows {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
};

// One open plant database. Not copyable; closes on destruction.
class PlantDatabase {
public:
    PlantDatabase();
    ~PlantDatabase();
    PlantDatabase(const PlantDatabase&) = delete;
    PlantDatabase& operator=(const PlantDatabase&) = delete;

    // Opens the stored connection string (translated as above); throws PlantDbError.
    void open(const QString& storedConnection);
    void close();
    bool isOpen() const;
    // Runs the query as written and reads at most maxRows rows (one more fails the read), so a
    // runaway source cannot fill the memory; throws PlantDbError, also when a value cannot be
    // read. The rows are read through the ODBC API on the connection Qt's driver opened, with the
    // value types Qt's driver gives (texts as QString, numbers of any scale as double, …).
    PlantRows select(const QString& sql, int maxRows);

private:
    QString name_;
    QString secret_;  // the connection string, to keep it out of error texts
};

}  // namespace torva::platform
