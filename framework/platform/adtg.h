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

AdtgTable readTablegram(const QByteArray& bytes);
AdtgTable loadTablegramFile(const QString& path);

QByteArray writeTablegram(const QString& tableName, const std::vector<std::pair<QString, AdtgKind>>& columns,
                          const std::vector<std::vector<QVariant>>& rows);
// Written to a temporary name beside the file and renamed over it, so a reader never sees half a file.
void saveTablegramFile(const QString& path, const QString& tableName,
                       const std::vector<std::pair<QString, AdtgKind>>& columns,
                       const std::vector<std::vector<QVariant>>& rows);

}  // namespace torva::platform
