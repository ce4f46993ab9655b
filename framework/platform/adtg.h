#pragma once
// Transfer files of the FTP data exchange: a result set as a tablegram (header, handler options,
// result descriptor, record-set context, table and column descriptors, one unchanged-row element per
// row, the end token), little-endian, so files of sites still on the earlier system read here and
// ours read there. Text columns travel as STR in code page 936 unless a value has no GBK form, then
// as WSTR. A file is checked whole before anything of it is used: every size, count and length, and
// the end token as its last byte; a bad or cut file is refused with an AdtgError.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace torva::platform {

// Column data types of the tablegram (OLE DB type numbers).
namespace adtgtype {
constexpr quint16 Null = 0x01, I2 = 0x02, I4 = 0x03, R4 = 0x04, R8 = 0x05, CY = 0x06, Date = 0x07,
                  Bool = 0x0B, I1 = 0x10, UI1 = 0x11, UI2 = 0x12, UI4 = 0x13, I8 = 0x14, UI8 = 0x15,
                  Guid = 0x48, Bytes = 0x80, Str = 0x81, WStr = 0x82, Numeric = 0x83, DbDate = 0x85,
                  DbTime = 0x86, DbTimestamp = 0x87;
}

class AdtgError : public std::runtime_error {
public:
    explicit AdtgError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

struct AdtgColumn {
    QString name;
    quint16 type = adtgtype::Str;
    quint32 maxLength = 0;
    quint32 precision = 0;
    qint32 scale = 0;
    quint32 flags = 0;
};

// Values: QString (STR, WSTR, GUID as "{...}"), qlonglong (integers), bool, double (R4, R8, CY,
// NUMERIC), QDateTime (DBTIMESTAMP, DATE), QDate, QTime, QByteArray (BYTES); NULL as an invalid
// QVariant.
struct AdtgTable {
    QString tableName;
    std::vector<AdtgColumn> columns;
    std::vector<std::vector<QVariant>> rows;
};

// What the writer is told of a column; Unknown looks at the values.
enum class AdtgKind { Text, Integer, Real, DateTime, Boolean, Bytes, Unknown };

// Reads a tablegram row by row, for files too large to hold as values. The constructor reads the
// header and columns and measures every row, refusing a cut or malformed file; a value that cannot
// be read (text outside code page 936, an impossible date) is refused when next() reaches it.
class TablegramReader {
public:
    explicit TablegramReader(const QByteArray& bytes);
    ~TablegramReader();
    TablegramReader(const TablegramReader&) = delete;
    TablegramReader& operator=(const TablegramReader&) = delete;
    const QString& tableName() const;
    const std::vector<AdtgColumn>& columns() const;
    size_t rows() const;
    // The next row into `row` (one value per column, NULL invalid); false after the last.
    bool next(std::vector<QVariant>& row);
    void rewind();

private:
    struct State;
    std::unique_ptr<State> d_;
};

AdtgTable readTablegram(const QByteArray& bytes);
AdtgTable loadTablegramFile(const QString& path);
// The file's bytes, for a TablegramReader; a file that cannot be opened is refused with an AdtgError.
QByteArray loadTablegramBytes(const QString& path);

// Writes a tablegram row by row, for results too large to hold as values: add() each row, then
// finish() (or save()) once. Column types and sizes follow from all the values, so the rows are kept
// in their encoded form until then; the bytes are those writeTablegram gives for the same rows.
class TablegramWriter {
public:
    TablegramWriter(const QString& tableName, const std::vector<std::pair<QString, AdtgKind>>& columns);
    ~TablegramWriter();
    TablegramWriter(const TablegramWriter&) = delete;
    TablegramWriter& operator=(const TablegramWriter&) = delete;
    void add(const std::vector<QVariant>& row);
    size_t rows() const;
    QByteArray finish();
    // Written to a temporary name beside the file and renamed over it, so a reader never sees half a file.
    void save(const QString& path);

private:
    struct State;
    std::unique_ptr<State> d_;
};

QByteArray writeTablegram(const QString& tableName, const std::vector<std::pair<QString, AdtgKind>>& columns,
                          const std::vector<std::vector<QVariant>>& rows);
// Written to a temporary name beside the file and renamed over it, so a reader never sees half a file.
void saveTablegramFile(const QString& path, const QString& tableName,
                       const std::vector<std::pair<QString, AdtgKind>>& columns,
                       const std::vector<std::vector<QVariant>>& rows);

}  // namespace torva::platform
