// The transfer-file codec on any bytes: a file is read whole or refused with AdtgError, and the
// table read, written again as the exchange writes it (every column's kind left to the values)
// and read back, gives the same table: each value as the type the writer chose for its column
// holds it (numbers of both kinds in one column as reals, dates as date-times, other mixes as
// text).
#include "framework/platform/adtg.h"
#include "fuzz/fuzzsupport.h"

#include <QDateTime>
#include <cmath>

using namespace torva::platform;
using torva::fuzz::require;

namespace {

// The kind of values a column the writer chose this type for holds.
AdtgKind kindOf(quint16 type) {
    switch (type) {
        case adtgtype::I4:
        case adtgtype::I8:
            return AdtgKind::Integer;
        case adtgtype::R8:
        case adtgtype::Numeric:
            return AdtgKind::Real;
        case adtgtype::DbTimestamp:
            return AdtgKind::DateTime;
        case adtgtype::Bool:
            return AdtgKind::Boolean;
        case adtgtype::Bytes:
            return AdtgKind::Bytes;
        case adtgtype::Str:
        case adtgtype::WStr:
            return AdtgKind::Text;
        default:
            return AdtgKind::Unknown;
    }
}

// A value read back equals the one written, in the form its column's kind gives it.
bool sameValue(const QVariant& written, const QVariant& read, AdtgKind kind) {
    if (!written.isValid() || !read.isValid())
        return written.isValid() == read.isValid();
    switch (kind) {
        case AdtgKind::Text:
            return read.typeId() == QMetaType::QString && read.toString() == written.toString();
        case AdtgKind::Integer:
            return read.typeId() == QMetaType::LongLong && read.toLongLong() == written.toLongLong();
        case AdtgKind::Real: {
            const double a = written.toDouble(), b = read.toDouble();
            return read.typeId() == QMetaType::Double && (a == b || (std::isnan(a) && std::isnan(b)));
        }
        case AdtgKind::DateTime:
            return read.typeId() == QMetaType::QDateTime && read.toDateTime() == written.toDateTime();
        case AdtgKind::Boolean:
            return read.typeId() == QMetaType::Bool && read.toBool() == written.toBool();
        case AdtgKind::Bytes:
            return read.typeId() == QMetaType::QByteArray && read.toByteArray() == written.toByteArray();
        case AdtgKind::Unknown:
            break;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    AdtgTable table;
    try {
        table = readTablegram(bytes);
    } catch (const AdtgError&) {
        return 0;
    }
    std::vector<std::pair<QString, AdtgKind>> columns;
    for (const AdtgColumn& c : table.columns) columns.emplace_back(c.name, AdtgKind::Unknown);
    QByteArray again;
    try {
        again = writeTablegram(table.tableName, columns, table.rows);
    } catch (const AdtgError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        torva::fuzz::broken("a table read can be written again");
    }
    AdtgTable back;
    try {
        back = readTablegram(again);
    } catch (const AdtgError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        torva::fuzz::broken("a written table reads back");
    }
    require(back.tableName == table.tableName, "the table name reads back");
    require(back.columns.size() == table.columns.size(), "every column reads back");
    require(back.rows.size() == table.rows.size(), "every row reads back");
    for (size_t c = 0; c < table.columns.size(); ++c) {
        require(back.columns[c].name == table.columns[c].name, "the column names read back");
        const AdtgKind kind = kindOf(back.columns[c].type);
        require(kind != AdtgKind::Unknown, "the writer writes the types it knows");
        for (size_t r = 0; r < table.rows.size(); ++r)
            if (!sameValue(table.rows[r][c], back.rows[r][c], kind)) {
                std::fprintf(stderr, "column %zu (type 0x%X), row %zu: read %s %s, read back %s %s\n", c,
                             unsigned(table.columns[c].type), r, table.rows[r][c].typeName(),
                             qPrintable(table.rows[r][c].toString()), back.rows[r][c].typeName(),
                             qPrintable(back.rows[r][c].toString()));
                torva::fuzz::broken("every value reads back");
            }
    }
    return 0;
}
