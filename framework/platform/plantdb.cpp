/*
 * Opens a database through Qt's ODBC driver and reads query results from it with direct ODBC
 * calls. A stored connection string, in OLE DB or ODBC form, is split into pairs and rebuilt for
 * the matching ODBC driver before the connection is registered under a name of its own. A select
 * borrows the native handle of that connection, describes the columns once, then fetches row by
 * row, reading cells by the kind chosen per column. The open connection string stays in secret_ so
 * that driver messages can be masked before they are thrown, and close() clears it. A select needs
 * a successful open() first.
 */
#include "framework/platform/plantdb.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <iterator>
#include <string>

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
        // Text left over without an equals sign is dropped, which also ends the loop after a
        // trailing semicolon.
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == QLatin1Char(' ')) ++i;
        QString value;
        // The closing mark is searched for before any semicolon, so Password="a;b";Server=x gives
        // the value a;b and then the key Server. With no closing mark the value runs to the end of
        // the text.
        if (i < n &&
            (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('{'))) {
            const QChar close = text[i] == QLatin1Char('{') ? QLatin1Char('}') : text[i];
            const qsizetype end = text.indexOf(close, i + 1);
            value = text.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            // Whatever stands between the closing mark and the next semicolon is skipped.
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

// The order of the keys decides, not the order of the pairs: an earlier synonym wins wherever it
// stands in the string. Of duplicate keys the first pair wins, case is ignored, and an absent key
// gives an empty string just like an empty value.
QString valueOf(const std::vector<Pair>& pairs, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        for (const Pair& p : pairs)
            if (p.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return p.value;
    return {};
}

// An ODBC value in braces when it holds a character the driver manager would split on.
QString odbcValue(const QString& value) {
    // Blanks at either end also call for braces. Inside them a closing brace is doubled, so a;b}
    // is written as {a;b}}}.
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
        value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('=')) || value != value.trimmed())
        return QLatin1Char('{') + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}")) +
               QLatin1Char('}');
    return value;
}

// An empty value leaves the key out altogether, so the driver does not receive an empty setting
// such as a blank port.
void append(QString& out, const char* key, const QString& value) {
    if (value.isEmpty())
        return;
    out += QLatin1String(key) + QLatin1Char('=') + odbcValue(value) + QLatin1Char(';');
}

// Carries over server, port, database, user and password; other keys of the stored string are not
// passed on.
QString fromSqlOleDb(const std::vector<Pair>& pairs) {
    // Data Source: host, host\instance or host,port.
    QString host = valueOf(pairs, {"Data Source", "Server", "Address", "Addr"});
    QString port;
    // The port is cut off before the protocol prefix is removed: tcp:db1,1433 first gives tcp:db1
    // and 1433, then the host db1. A host\instance form has no comma and goes into Server as it
    // stands.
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

// A file database is reached by its path alone, so only the data source is taken over.
QString fromJet(const std::vector<Pair>& pairs) {
    QString out = QStringLiteral("Driver=MDBTools;");
    append(out, "DBQ", valueOf(pairs, {"Data Source"}));
    return out;
}

}  // namespace

// The provider picks the translation. Without one, a string that names a driver or a DSN is
// already ODBC and is returned trimmed but otherwise unchanged; anything else throws PlantDbError.
QString odbcConnectionString(const QString& stored) {
    const QString text = stored.trimmed();
    const std::vector<Pair> pairs = splitPairs(text);
    const QString provider = valueOf(pairs, {"Provider"}).trimmed();
    if (provider.isEmpty()) {
        if (!valueOf(pairs, {"Driver"}).isEmpty() || !valueOf(pairs, {"DSN"}).isEmpty())
            return text;
        throw PlantDbError(QStringLiteral("连接字符串格式不能识别！"));
    }
    // Providers are matched by prefix, so a name with a version suffix, such as SQLNCLI11, takes
    // the same path.
    if (provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) ||
        provider.startsWith(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) ||
        provider.startsWith(QLatin1String("MSOLEDBSQL"), Qt::CaseInsensitive))
        return fromSqlOleDb(pairs);
    if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive) ||
        provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive))
        return fromJet(pairs);
    throw PlantDbError(QStringLiteral("%1 数据格式不能识别！").arg(provider));
}

// The two kinds differ only in the delimiter: quotes for SQL Server, hash signs for Access.
// Another kind gives an empty string.
QString plantDateLiteral(const QString& kind, const QDate& date) {
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (kind == QString::fromUtf16(kPlantSqlServer))
        return QLatin1Char('\'') + day + QLatin1Char('\'');
    if (kind == QString::fromUtf16(kPlantAccess))
        return QLatin1Char('#') + day + QLatin1Char('#');
    return {};
}

// The placeholder is matched together with its equals sign, so "=:#tdate#" turns into
// ='yyyy-MM-dd' or =#yyyy-MM-dd#, with each occurrence replaced. A blank between the sign and the
// colon would prevent the match.
QString plantSourceQuery(const QString& sql, const QString& kind, const QDate& date) {
    return QString(sql).replace(QStringLiteral("=:#tdate#"), QLatin1Char('=') + plantDateLiteral(kind, date));
}

PlantDatabase::PlantDatabase() {
    // The counter is shared by the whole process and atomic, so two objects never register the
    // same connection name, even when built on different threads. Only uniqueness matters, hence
    // the relaxed order.
    static QAtomicInt serial;
    name_ = QStringLiteral("torva_plant_%1").arg(serial.fetchAndAddRelaxed(1));
}

PlantDatabase::~PlantDatabase() {
    close();
}

bool PlantDatabase::isOpen() const {
    // The name is looked up first because Qt warns about unknown connections. The false argument
    // keeps the query from opening a closed connection as a side effect.
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void PlantDatabase::close() {
    // Makes a repeated close, or one before any open, do nothing.
    if (!QSqlDatabase::contains(name_))
        return;
    {
        // The handle lives in its own block because removeDatabase() must run with no QSqlDatabase
        // copy left; otherwise Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    secret_.clear();
}

namespace {

// The driver's complaint without anything of the connection string (a driver may echo a key).
QString scrubbed(QString text, const QString& secret) {
    // The whole string is masked before its parts, since replacing a part first would keep the
    // whole from matching.
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("***"));
    // The values are masked one by one as well, because a driver may quote just one of them.
    // Values under three characters are left, as replacing them would break up unrelated words in
    // the message.
    for (const Pair& p : splitPairs(secret))
        if (p.value.size() >= 3)
            text.replace(p.value, QStringLiteral("***"));
    return text;
}

}  // namespace

// The previous connection is closed before the new string is parsed, so a string that cannot be
// recognised also leaves the object closed. On failure the object ends closed too, and the
// driver's masked reason is thrown.
void PlantDatabase::open(const QString& storedConnection) {
    close();
    const QString odbc = odbcConnectionString(storedConnection);
    // Kept for as long as the connection is open, because select() masks its error messages with
    // it.
    secret_ = odbc;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
    db.setDatabaseName(odbc);
    if (!db.open()) {
        // The error text is taken while db still refers to the connection. Both forms of the
        // string are passed, joined by a semicolon so the last value of one does not run into the
        // first key of the other.
        const QString why =
            scrubbed(db.lastError().text(), storedConnection.trimmed() + QLatin1Char(';') + odbc);
        // Lets go of this copy so that close() can remove the connection.
        db = QSqlDatabase();
        close();
        throw PlantDbError(why);
    }
}

namespace {

// The casts between SQLWCHAR and char16_t buffers below depend on this; with wider units both the
// characters and the lengths would be misread.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

// The diagnostics of a statement or connection, as the driver gave them.
QString diagnostics(SQLSMALLINT kind, SQLHANDLE handle) {
    QStringList parts;
    SQLWCHAR state[6];
    SQLWCHAR text[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Diagnostic records are numbered from 1 and read until the call stops succeeding. The
    // reported length is that of the full message, so it is clipped to what fits: a message of
    // 1500 characters yields 1023, the buffer less its terminator.
    for (SQLSMALLINT i = 1; SQL_SUCCEEDED(
             SQLGetDiagRecW(kind, handle, i, state, &native, text, SQLSMALLINT(std::size(text)), &length));
         ++i)
        parts << QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                                    std::min<qsizetype>(length, qsizetype(std::size(text)) - 1));
    return parts.isEmpty() ? QStringLiteral("ODBC 错误") : parts.join(QLatin1Char(' '));
}

// A statement handle freed on every way out.
struct Statement {
    // Stays null until allocation succeeds, so the destructor has nothing to free after a failed
    // allocation.
    SQLHSTMT handle = SQL_NULL_HSTMT;
    ~Statement() {
        if (handle != SQL_NULL_HSTMT) {
            SQLFreeStmt(handle, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, handle);
        }
    }
};

// How a column is read: the types Qt's ODBC driver gives for the column's SQL type (numbers of
// any scale as doubles, texts through wide characters so names keep their characters whatever the
// driver's narrow encoding).
enum class Cell { Text, Double, Int, UInt, BigInt, UBigInt, Date, Time, DateTime, Bytes };

// The sign matters only for the integer types that can hold either; SQL_TINYINT is read as
// unsigned regardless.
Cell cellOf(SQLSMALLINT type, bool isSigned) {
    switch (type) {
        case SQL_DECIMAL:
        case SQL_NUMERIC:
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return Cell::Double;
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIT:
            return isSigned ? Cell::Int : Cell::UInt;
        case SQL_TINYINT:
            return Cell::UInt;
        case SQL_BIGINT:
            return isSigned ? Cell::BigInt : Cell::UBigInt;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return Cell::Bytes;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            return Cell::Date;
        case SQL_TIME:
        case SQL_TYPE_TIME:
            return Cell::Time;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            return Cell::DateTime;
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_GUID:
        case SQL_LONGVARCHAR:
            return Cell::Text;
        default:
            return Cell::Bytes;  // a type of the driver's own, as bytes
    }
}

// Gives a null cell the type its column would otherwise have, so a null number is still a QVariant
// of that number type.
QMetaType metaTypeOf(Cell cell) {
    switch (cell) {
        case Cell::Text:
            return QMetaType::fromType<QString>();
        case Cell::Double:
            return QMetaType::fromType<double>();
        case Cell::Int:
            return QMetaType::fromType<int>();
        case Cell::UInt:
            return QMetaType::fromType<uint>();
        case Cell::BigInt:
            return QMetaType::fromType<qlonglong>();
        case Cell::UBigInt:
            return QMetaType::fromType<qulonglong>();
        case Cell::Date:
            return QMetaType::fromType<QDate>();
        case Cell::Time:
            return QMetaType::fromType<QTime>();
        case Cell::DateTime:
            return QMetaType::fromType<QDateTime>();
        case Cell::Bytes:
            return QMetaType::fromType<QByteArray>();
    }
    return {};
}

// Reads cells of the statement's current row and turns each into a QVariant. It borrows both the
// statement and the secret, so it must not outlive either, and it keeps its buffers and the last
// texts from row to row.
class Reader {
public:
    // wide: texts through wide characters (the driver converts them), else as UTF-8 bytes; as Qt's
    // driver decided for the connection.
    Reader(SQLHSTMT stmt, const QString& secret, bool wide) : stmt_(stmt), secret_(secret), wide_(wide) {}

    // The value of column c (1-based) of the current row.
    QVariant read(SQLUSMALLINT c, Cell cell) {
        SQLLEN length = 0;
        switch (cell) {
            case Cell::Text:
                return wide_ ? text(c) : narrowText(c);
            case Cell::Bytes:
                return bytes(c);
            case Cell::Double: {
                SQLDOUBLE v = 0;
                get(c, SQL_C_DOUBLE, &v, 0, &length);
                // The value is trusted only after the length is checked, because a null leaves the
                // zero in v, which would pass for a real 0.
                return length == SQL_NULL_DATA ? QVariant(metaTypeOf(cell)) : QVariant(double(v));
            }
            case Cell::Int:
            case Cell::UInt: {
                SQLINTEGER v = 0;
                get(c, cell == Cell::Int ? SQL_C_SLONG : SQL_C_ULONG, &v, 0, &length);
                if (length == SQL_NULL_DATA)
                    return QVariant(metaTypeOf(cell));
                return cell == Cell::Int ? QVariant(int(v)) : QVariant(uint(v));
            }
            case Cell::BigInt:
            case Cell::UBigInt: {
                SQLBIGINT v = 0;
                get(c, cell == Cell::BigInt ? SQL_C_SBIGINT : SQL_C_UBIGINT, &v, 0, &length);
                if (length == SQL_NULL_DATA)
                    return QVariant(metaTypeOf(cell));
                return cell == Cell::BigInt ? QVariant(qlonglong(v)) : QVariant(qulonglong(v));
            }
            case Cell::Date: {
                DATE_STRUCT v{};
                get(c, SQL_C_DATE, &v, 0, &length);
                return length == SQL_NULL_DATA ? QVariant(metaTypeOf(cell))
                                               : QVariant(QDate(v.year, v.month, v.day));
            }
            case Cell::Time: {
                TIME_STRUCT v{};
                get(c, SQL_C_TIME, &v, 0, &length);
                return length == SQL_NULL_DATA ? QVariant(metaTypeOf(cell))
                                               : QVariant(QTime(v.hour, v.minute, v.second));
            }
            case Cell::DateTime: {
                TIMESTAMP_STRUCT v{};
                get(c, SQL_C_TIMESTAMP, &v, 0, &length);
                if (length == SQL_NULL_DATA)
                    return QVariant(metaTypeOf(cell));
                // The fraction counts nanoseconds while QTime takes milliseconds: 123000000
                // becomes 123, and finer digits are cut off.
                return QVariant(QDateTime(QDate(v.year, v.month, v.day),
                                          QTime(v.hour, v.minute, v.second, int(v.fraction / 1000000))));
            }
        }
        return {};
    }

private:
    // The one place that calls SQLGetData. An error is thrown with the masked diagnostics, read
    // while the statement still exists.
    SQLRETURN get(SQLUSMALLINT c, SQLSMALLINT target, SQLPOINTER buffer, SQLLEN size, SQLLEN* length) {
        const SQLRETURN r = SQLGetData(stmt_, c, target, buffer, size, length);
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
            throw PlantDbError(scrubbed(diagnostics(SQL_HANDLE_STMT, stmt_), secret_));
        // No more data is reported as a null length, so the piecewise readers need a single test
        // for both a null column and the end of a long value.
        if (r == SQL_NO_DATA)
            *length = SQL_NULL_DATA;
        return r;
    }

    // A text in pieces of the buffer's size, as long as the driver has more.
    QVariant text(SQLUSMALLINT c) {
        // The buffer is counted in characters, 512 of them, but SQLGetData takes and reports
        // lengths in bytes.
        const SQLLEN kChars = SQLLEN(sizeof wideBuffer_ / sizeof(SQLWCHAR));
        QString out;
        for (bool first = true;; first = false) {
            SQLLEN length = 0;
            const SQLRETURN r = get(c, SQL_C_WCHAR, wideBuffer_, sizeof wideBuffer_, &length);
            // On the first piece this is a real null; on a later one the value has simply ended
            // and the text gathered so far is complete.
            if (length == SQL_NULL_DATA)
                return first ? QVariant() : QVariant(out);  // a null text: no value at all, as Qt gives it
            // The length tells what was left before this call, or SQL_NO_TOTAL when the driver
            // cannot say. A text of 600 characters reports 1200 bytes, more than the 511 that fit
            // beside the terminator, so 511 are taken; the next call reports 178 bytes and
            // delivers the last 89. The info status alone is not enough, since it may come with an
            // unrelated warning.
            const bool more = r == SQL_SUCCESS_WITH_INFO &&
                              (length == SQL_NO_TOTAL || length / SQLLEN(sizeof(SQLWCHAR)) > kChars - 1);
            const SQLLEN chars =
                more ? kChars - 1 : std::min<SQLLEN>(length / SQLLEN(sizeof(SQLWCHAR)), kChars - 1);
            const QStringView piece(reinterpret_cast<const char16_t*>(wideBuffer_), qsizetype(chars));
            // Only a text that fits in one piece goes through the cache; longer ones are built up
            // in out.
            if (first && !more)
                return shared(c, piece);
            out.append(piece);
            if (!more)
                return out;
        }
    }

    // A short text equal to the column's text of the row before shares its characters: the rows
    // of one batch repeat its number, station, mix and grade.
    QString shared(SQLUSMALLINT c, QStringView piece) {
        // Columns count from 1, so column c needs c slots and uses slot c - 1. The list grows as
        // columns are first read.
        if (last_.size() < size_t(c))
            last_.resize(size_t(c));
        QString& last = last_[size_t(c - 1)];
        // The stored string is replaced only when the text differs. Otherwise the returned QString
        // refers to the same characters as the earlier rows, which saves an allocation per cell.
        if (last.size() != piece.size() || QStringView(last) != piece)
            last = piece.toString();
        return last;
    }

    // The same loop for drivers without wide characters. Bytes are gathered first and decoded once
    // at the end, since a piece may stop in the middle of a UTF-8 sequence.
    QVariant narrowText(SQLUSMALLINT c) {
        QByteArray out;
        for (bool first = true;; first = false) {
            SQLLEN length = 0;
            const SQLRETURN r = get(c, SQL_C_CHAR, narrow_, sizeof narrow_, &length);
            if (length == SQL_NULL_DATA)
                return first ? QVariant() : QVariant(QString::fromUtf8(out));
            const bool more =
                r == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length > SQLLEN(sizeof narrow_) - 1);
            // One byte of each full piece is the terminator: 5000 bytes arrive as 4095 and then
            // 905.
            out.append(narrow_, more ? qsizetype(sizeof narrow_) - 1 : qsizetype(length));
            if (!more)
                return QString::fromUtf8(out);
        }
    }

    // Binary data carries no terminator, so a full piece uses the whole buffer: 5000 bytes arrive
    // as 4096 and then 904. Unlike a null text, a null here keeps its type.
    QVariant bytes(SQLUSMALLINT c) {
        QByteArray out;
        for (bool first = true;; first = false) {
            SQLLEN length = 0;
            const SQLRETURN r = get(c, SQL_C_BINARY, narrow_, sizeof narrow_, &length);
            if (length == SQL_NULL_DATA)
                return first ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(out);
            const bool more =
                r == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length > SQLLEN(sizeof narrow_));
            out.append(narrow_, more ? qsizetype(sizeof narrow_) : qsizetype(length));
            if (!more)
                return out;
        }
    }

    SQLHSTMT stmt_;
    const QString& secret_;
    bool wide_;
    std::vector<QString> last_;  // by column
    SQLWCHAR wideBuffer_[512];
    // Serves both narrow texts and binary data; each piece is copied out before the next call
    // overwrites it.
    char narrow_[4096];
};

}  // namespace

// The query runs on the connection Qt's ODBC driver opened, read through the ODBC API itself:
// one SQLGetData per cell into a reused buffer instead of the driver's per-value bookkeeping.
PlantRows PlantDatabase::select(const QString& sql, int maxRows) {
    if (!isOpen())
        throw PlantDbError(QStringLiteral("拌机数据库未连接"));
    const QSqlDriver* driver = QSqlDatabase::database(name_, false).driver();
    const QVariant connection = driver->handle();
    // Qt's ODBC driver hands out its connection handle as a SQLHANDLE (a void*).
    if (!connection.isValid() || (connection.metaType() != QMetaType::fromType<SQLHANDLE>() &&
                                  qstrcmp(connection.typeName(), "SQLHANDLE") != 0))
        throw PlantDbError(QStringLiteral("拌机数据库未连接"));
    // The QVariant stores the handle itself, so its data pointer is read as a pointer to a handle.
    // The connection still belongs to Qt's driver and is not freed here.
    const SQLHDBC dbc = *static_cast<const SQLHANDLE*>(connection.constData());
    Statement stmt;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt.handle)))
        throw PlantDbError(scrubbed(diagnostics(SQL_HANDLE_DBC, dbc), secret_));
    // A copy is made because SQLExecDirectW takes a non-const pointer. The length is passed
    // explicitly, in UTF-16 units.
    std::u16string text(reinterpret_cast<const char16_t*>(sql.utf16()), size_t(sql.size()));
    const SQLRETURN executed =
        SQLExecDirectW(stmt.handle, reinterpret_cast<SQLWCHAR*>(text.data()), SQLINTEGER(text.size()));
    // SQL_NO_DATA is no error here: a searched update or delete that touches no row reports it.
    if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA)
        throw PlantDbError(scrubbed(diagnostics(SQL_HANDLE_STMT, stmt.handle), secret_));
    PlantRows out;
    SQLSMALLINT count = 0;
    // A statement without a result set gives an empty result with no columns.
    if (executed == SQL_NO_DATA || !SQL_SUCCEEDED(SQLNumResultCols(stmt.handle, &count)) || count <= 0)
        return out;
    std::vector<Cell> cells;
    cells.reserve(size_t(count));
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(stmt.handle, c, name, SQLSMALLINT(std::size(name)), &nameLength,
                                           &type, &size, &digits, &nullable)))
            throw PlantDbError(scrubbed(diagnostics(SQL_HANDLE_STMT, stmt.handle), secret_));
        // Set beforehand because the call's return code is not checked; if the driver does not
        // answer, the column counts as signed.
        SQLLEN isUnsigned = SQL_FALSE;
        SQLColAttributeW(stmt.handle, c, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
        // The driver reports the full name length even when the name was cut, so at most 255
        // characters are taken from the buffer.
        out.columns << QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                          std::min<qsizetype>(nameLength, qsizetype(std::size(name)) - 1));
        cells.push_back(cellOf(type, isUnsigned != SQL_TRUE));
    }
    auto reader = std::make_unique<Reader>(stmt.handle, secret_, driver->hasFeature(QSqlDriver::Unicode));
    for (;;) {
        const SQLRETURN fetched = SQLFetch(stmt.handle);
        if (fetched == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(fetched))
            throw PlantDbError(scrubbed(diagnostics(SQL_HANDLE_STMT, stmt.handle), secret_));
        // Tested after a row was fetched and before it is stored, so exactly maxRows rows are
        // accepted. With a limit of 100, the 101st row throws and no partial result is returned.
        if (int(out.rows.size()) >= maxRows)
            throw PlantDbError(QStringLiteral("数据超过%1条！").arg(maxRows));
        std::vector<QVariant> row;
        row.reserve(cells.size());
        // Cells are read from left to right because ODBC drivers may refuse SQLGetData on a column
        // before one already read.
        for (size_t c = 0; c < cells.size(); ++c) row.push_back(reader->read(SQLUSMALLINT(c + 1), cells[c]));
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace torva::platform
