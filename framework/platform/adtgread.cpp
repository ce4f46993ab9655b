// Reading a tablegram: the bounded reader of its elements, the values of every column type, and
// TablegramReader, which measures every row before one is used.
#include "framework/platform/adtg.h"
#include "framework/platform/adtgformat.h"

#include <QDateTime>
#include <QFile>
#include <QUuid>
#include <QtEndian>
#include <cmath>
#include <limits>

namespace torva::platform {

using namespace adtg;

namespace {

// Every refusal in this file that comes from the data goes through here, so callers see one
// exception type with a common prefix. Since it never returns, the code after a failed check can
// rely on that check.
[[noreturn]] void refuse(const QString& why) {
    throw AdtgError(QStringLiteral("传输文件格式不正确：") + why);
}

// A position moving over bytes it does not own, so the buffer must outlive it. Each read checks
// the remaining length first, which keeps pos_ <= n_ and left() from wrapping. A copy is cheap and
// moves independently of the original, which is how a place in the file is remembered and returned
// to.
class Reader {
public:
    Reader(const uchar* data, size_t size) : p_(data), n_(size) {}
    size_t left() const { return n_ - pos_; }
    // Compares with what is left instead of adding k to the position, so a huge k taken from a
    // damaged file cannot overflow the test.
    void need(size_t k) const {
        if (left() < k)
            refuse(QStringLiteral("文件不完整"));
    }
    quint8 u8() {
        need(1);
        return p_[pos_++];
    }
    quint16 u16() {
        need(2);
        quint16 v = qFromLittleEndian<quint16>(p_ + pos_);
        pos_ += 2;
        return v;
    }
    quint32 u32() {
        need(4);
        quint32 v = qFromLittleEndian<quint32>(p_ + pos_);
        pos_ += 4;
        return v;
    }
    quint64 u64() {
        need(8);
        quint64 v = qFromLittleEndian<quint64>(p_ + pos_);
        pos_ += 8;
        return v;
    }
    const char* take(size_t k) {
        need(k);
        const char* at = reinterpret_cast<const char*>(p_ + pos_);
        pos_ += k;
        return at;
    }
    void skip(size_t k) { take(k); }
    // A name is stored as a 16-bit count of UTF-16 units followed by the units, so a count of 3
    // takes 2 + 6 = 8 bytes. The count is not in bytes, hence the doubling.
    QString lps() {
        quint16 chars = u16();
        const char* at = take(size_t(chars) * 2);
        QString s(chars, Qt::Uninitialized);
        for (int i = 0; i < chars; ++i) s[i] = QChar(qFromLittleEndian<quint16>(at + 2 * i));
        return s;
    }
    // The sized body of an element, read on its own so it cannot run into the next one.
    Reader element(size_t size) { return Reader(reinterpret_cast<const uchar*>(take(size)), size); }

private:
    const uchar* p_;
    size_t n_;
    size_t pos_ = 0;
};

// Turns the 19 bytes of a NUMERIC into a double: scale at byte 1, sign at byte 2 (non-zero is
// positive), then a 128-bit little-endian magnitude in two halves. Scale 2 with magnitude 12345
// gives 123.45. Magnitudes above 53 bits are rounded to what a double can hold.
double numericValue(const char* p) {
    const auto scale = static_cast<unsigned char>(p[1]);
    const bool positive = p[2] != 0;
    const quint64 low = qFromLittleEndian<quint64>(p + 3);
    const quint64 high = qFromLittleEndian<quint64>(p + 11);
    // The high half counts in units of 2 to the power 64.
    double v = double(high) * 18446744073709551616.0 + double(low);
    v /= scale < 10 ? kPowerOf10[scale] : std::pow(10.0, scale);
    return positive ? v : -v;
}

// Days since 1899-12-30, the fraction the time of day; refused outside the years 100 to 9999 that
// such a date can hold.
QDateTime oleDate(double days) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(days >= -657434.0 && days < 2958466.0))
        refuse(QStringLiteral("日期不正确"));
    static const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // The fraction counts forward from midnight even when the day is negative, so the two parts
    // are split by truncation and the fraction made positive: -1.25 is day -1 and 0.25, which is
    // 1899-12-29 06:00.
    const double whole = std::trunc(days);
    const double frac = std::fabs(days - whole);
    return base.addDays(qint64(whole)).addMSecs(qint64(std::llround(frac * 86400000.0)));
}

// The byte length of a variable-length value, read from its prefix unless the column is fixed.
size_t variableLength(Reader& r, const AdtgColumn& c) {
    if (c.flags & kFlagFixed)
        return c.type == adtgtype::WStr ? size_t(c.maxLength) * 2 : c.maxLength;
    if (c.maxLength <= 255)
        return r.u8();
    const quint32 l = r.u32();
    if (l > 0x7FFFFFFFu)
        refuse(QStringLiteral("长度不正确"));
    return l;
}

// A text value (STR or WSTR) into s, whose storage is reused when it is large enough.
void readText(Reader& r, const AdtgColumn& c, QString& s) {
    size_t len = variableLength(r, c);
    const char* at = r.take(len);
    if (c.type == adtgtype::WStr) {
        // A WSTR length is in bytes, and an odd one would leave half a UTF-16 unit.
        if (len % 2)
            refuse(QStringLiteral("长度不正确"));
        s.resize(qsizetype(len / 2));
        QChar* d = s.data();
        for (size_t i = 0; i < len / 2; ++i) d[i] = QChar(qFromLittleEndian<quint16>(at + 2 * i));
        // A fixed WSTR fills its whole declared width, so the text ends at the first NUL. A
        // variable one has its exact length and keeps whatever it contains.
        if (c.flags & kFlagFixed) {
            const auto nul = s.indexOf(QChar(0));
            if (nul >= 0)
                s.truncate(nul);
        }
        return;
    }
    // Padding is removed from the end of a fixed STR before decoding. Unlike the WSTR case, a NUL
    // followed by other bytes stays in the text.
    if (c.flags & kFlagFixed)
        while (len > 0 && at[len - 1] == 0) --len;
    if (!gbk().decode(at, len, s))
        refuse(QStringLiteral("文字不是 936 代码页"));
}

QVariant readValue(Reader& r, const AdtgColumn& c) {
    using namespace adtgtype;
    if (c.type == Bytes) {
        const size_t len = variableLength(r, c);
        return QByteArray(r.take(len), qsizetype(len));
    }
    if (isVariable(c.type)) {
        QString text;
        readText(r, c, text);
        return text;
    }
    // readColumn has already refused types without a known size, so fixedSize gives a real byte
    // count here.
    const char* p = r.take(fixedSize(c.type));
    switch (c.type) {
        case Null:
            return {};
        case I1:
            return qlonglong(static_cast<qint8>(p[0]));
        case UI1:
            return qlonglong(static_cast<quint8>(p[0]));
        case I2:
            return qlonglong(qFromLittleEndian<qint16>(p));
        case UI2:
            return qlonglong(qFromLittleEndian<quint16>(p));
        case I4:
            return qlonglong(qFromLittleEndian<qint32>(p));
        case UI4:
            return qlonglong(qFromLittleEndian<quint32>(p));
        case I8:
            return qlonglong(qFromLittleEndian<qint64>(p));
        case UI8: {
            const quint64 v = qFromLittleEndian<quint64>(p);
            // A value above the signed 64-bit maximum does not fit qlonglong and comes back as a
            // double, so one UI8 column can yield two kinds of QVariant.
            if (v > quint64(std::numeric_limits<qint64>::max()))
                return double(v);
            return qlonglong(v);
        }
        case Bool:
            return qFromLittleEndian<quint16>(p) != 0;
        case R4:
            return double(qFromLittleEndian<float>(p));
        case R8:
            return qFromLittleEndian<double>(p);
        case CY:
            // CY is a 64-bit integer counting ten-thousandths: 12345 is 1.2345.
            return double(qFromLittleEndian<qint64>(p)) / 10000.0;
        case Date:
            return oleDate(qFromLittleEndian<double>(p));
        case Numeric:
            return numericValue(p);
        case Guid: {
            // The first three fields are little-endian numbers, while the last eight bytes are
            // taken in file order.
            const QUuid id(qFromLittleEndian<quint32>(p), qFromLittleEndian<quint16>(p + 4),
                           qFromLittleEndian<quint16>(p + 6), uchar(p[8]), uchar(p[9]), uchar(p[10]),
                           uchar(p[11]), uchar(p[12]), uchar(p[13]), uchar(p[14]), uchar(p[15]));
            return id.toString(QUuid::WithBraces).toUpper();
        }
        case DbDate: {
            const QDate d(qFromLittleEndian<qint16>(p), qFromLittleEndian<quint16>(p + 2),
                          qFromLittleEndian<quint16>(p + 4));
            if (!d.isValid())
                refuse(QStringLiteral("日期不正确"));
            return d;
        }
        case DbTime: {
            const QTime t(qFromLittleEndian<quint16>(p), qFromLittleEndian<quint16>(p + 2),
                          qFromLittleEndian<quint16>(p + 4));
            if (!t.isValid())
                refuse(QStringLiteral("时间不正确"));
            return t;
        }
        case DbTimestamp: {
            const QDate d(qFromLittleEndian<qint16>(p), qFromLittleEndian<quint16>(p + 2),
                          qFromLittleEndian<quint16>(p + 4));
            // The fraction is in billionths of a second and QTime holds milliseconds, so the rest
            // is cut off, not rounded: 123456789 becomes 123 ms.
            const quint32 fraction = qFromLittleEndian<quint32>(p + 12);
            const QTime t(qFromLittleEndian<quint16>(p + 6), qFromLittleEndian<quint16>(p + 8),
                          qFromLittleEndian<quint16>(p + 10), int(fraction / 1000000u));
            if (!d.isValid() || !t.isValid() || fraction >= 1000000000u)
                refuse(QStringLiteral("日期不正确"));
            return QDateTime(d, t);
        }
        default:
            refuse(QStringLiteral("不支持的数据类型 %1").arg(c.type));
    }
}

// readValue into v. Text goes into the string v already holds, so rows read one after the other
// into the same values make no new strings once theirs are long enough.
void readValueInto(Reader& r, const AdtgColumn& c, QVariant& v) {
    // The in-place path needs a value that is already a string. After a NULL the QVariant is
    // invalid, so the next text in that column goes through readValue and makes a new string.
    if ((c.type == adtgtype::Str || c.type == adtgtype::WStr) && v.typeId() == QMetaType::QString)
        readText(r, c, *static_cast<QString*>(v.data()));
    else
        v = readValue(r, c);
}

// Moves past a value, refusing what readValue refuses of its size.
void skipValue(Reader& r, const AdtgColumn& c) {
    using namespace adtgtype;
    if (!isVariable(c.type)) {
        r.skip(fixedSize(c.type));
        return;
    }
    const size_t len = variableLength(r, c);
    r.skip(len);
    if (c.type == WStr && len % 2)
        refuse(QStringLiteral("长度不正确"));
}

// Reads one column description from its own element. Three flag bytes say which optional fields
// follow; these carry no tags of their own, so each must be consumed in this order, even when
// unused, or all later fields shift. Bytes left at the end of the element are ignored.
AdtgColumn readColumn(Reader& e, int index) {
    AdtgColumn c;
    const quint8 b1 = e.u8(), b2 = e.u8(), b3 = e.u8();
    // Ordinals in the file start at 1 and must follow the order of the elements, since row values
    // are matched to columns by position alone.
    if (e.u16() != index + 1)
        refuse(QStringLiteral("列序号不正确"));
    QString baseName;
    if (b1 & 0x80)
        c.name = e.lps();
    if (b1 & 0x40)
        e.u16();
    if (b1 & 0x20)
        e.u16();
    if (b1 & 0x10)
        baseName = e.lps();
    c.type = e.u16();
    c.maxLength = e.u32();
    c.precision = e.u32();
    c.scale = qint32(e.u32());
    c.flags = e.u32();
    if (b1 & 0x02)
        e.lps();  // catalog
    if (b1 & 0x01)
        e.lps();  // schema
    if (b2 & 0x80)
        e.skip(4);
    if (b2 & 0x40)
        e.skip(4);
    if (b2 & 0x20)
        e.skip(4);
    if (b2 & 0x10)
        e.skip(16);
    if (b2 & 0x01)
        e.skip(2);
    if (b3 & 0x80)
        e.skip(2);
    if (b3 & 0x40)
        e.skip(2);
    if (b3 & 0x20)
        e.skip(4);
    if (b3 & 0x10)
        e.skip(2);
    if (b3 & 0x08)
        e.skip(4);
    e.u16();  // visible
    if (b3 & 0x04)
        refuse(QStringLiteral("不支持计算列"));
    if (c.type == kTypeChapter || (c.flags & kFlagChapter))
        refuse(QStringLiteral("不支持分层数据"));
    // Refusing an unknown type here keeps the size_t(-1) of fixedSize from reaching the row code
    // as a length.
    if (!isVariable(c.type) && fixedSize(c.type) == size_t(-1))
        refuse(QStringLiteral("不支持的数据类型 %1").arg(c.type));
    if (isVariable(c.type) && (c.flags & kFlagFixed) && c.maxLength > 0x10000000u)
        refuse(QStringLiteral("长度不正确"));
    // The column's own name wins, then the base name, then a made-up one such as Column3 for index
    // 2, so no column is left nameless.
    if (c.name.isEmpty())
        c.name = baseName;
    if (c.name.isEmpty())
        c.name = QStringLiteral("Column%1").arg(index + 1);
    return c;
}

}  // namespace

struct TablegramReader::State {
    // body and cursor point into this array, so it must not be modified or replaced while the
    // State lives.
    QByteArray bytes;
    QString tableName;
    std::vector<AdtgColumn> columns;
    size_t presenceBytes = 0, mapBytes = 0;
    size_t rows = 0;
    Reader body{nullptr, 0};    // at the first row
    Reader cursor{nullptr, 0};  // at the next row
    bool done = false;

    // One row element; without `row` its values are only measured, not read.
    void readRow(Reader& r, quint8 token, std::vector<QVariant>* row) const {
        const size_t ncols = columns.size();
        // The row's values are overwritten in place (an absent one made NULL), so their strings are
        // reused from row to row.
        if (row)
            row->resize(ncols);
        auto value = [&](size_t i) {
            if (row)
                readValueInto(r, columns[i], (*row)[i]);
            else
                skipValue(r, columns[i]);
        };
        auto absent = [&](size_t i) {
            if (row)
                (*row)[i] = QVariant();
        };
        if (token == kTokenOriginalRow) {
            const char* presence = r.take(presenceBytes);
            int n = 0;
            for (size_t i = 0; i < ncols; ++i) {
                const AdtgColumn& c = columns[i];
                // Presence bits exist only for columns that may be NULL, so n counts those and not
                // i. With A required and B and C nullable, a presence byte of 0x40 has bit 0 clear
                // and bit 1 set: A is read, B is NULL, C is read.
                if (c.flags & (kFlagNullable | kFlagMayBeNull))
                    if (!bitSet(presence, n++)) {
                        absent(i);
                        continue;
                    }
                value(i);
            }
        } else if (token == kTokenInsertRow) {
            // An inserted row has two maps with a bit for every column, nullable or not. A value
            // is stored only where the update bit is set and the force-null bit is not; any other
            // column becomes NULL and takes no bytes.
            const char* update = r.take(mapBytes);
            const char* forceNull = r.take(mapBytes);
            for (size_t i = 0; i < ncols; ++i)
                if (bitSet(update, int(i)) && !bitSet(forceNull, int(i)))
                    value(i);
                else
                    absent(i);
        } else if (token == kTokenChangeRow || token == kTokenDeleteRow) {
            refuse(QStringLiteral("文件含有未保存的修改"));
        } else {
            refuse(QStringLiteral("行数据不正确"));
        }
    }
};

// Takes the elements in their one accepted order: header, handler options, result descriptor,
// context, tables, columns, rows, end token. Each description is read through its own bounded
// Reader while r moves past the whole element, so longer elements than needed are tolerated.
TablegramReader::TablegramReader(const QByteArray& bytes) : d_(std::make_unique<State>()) {
    d_->bytes = bytes;
    Reader r(reinterpret_cast<const uchar*>(d_->bytes.constData()), size_t(d_->bytes.size()));
    if (r.u8() != kTokenHeader)
        refuse(QStringLiteral("不是数据表文件"));
    const quint8 headerSize = r.u8();
    if (headerSize < 7)
        refuse(QStringLiteral("文件头不正确"));
    Reader header = r.element(headerSize);
    if (QByteArray(header.take(3), 3) != "TG!")
        refuse(QStringLiteral("不是数据表文件"));
    header.u16();  // version
    if (header.u8() != 0)
        refuse(QStringLiteral("不支持高位在前的字节序"));

    if (r.u8() != kTokenHandlerOptions)
        refuse(QStringLiteral("缺少处理选项"));
    r.element(r.u16());

    if (r.u8() != kTokenResultDescriptor)
        refuse(QStringLiteral("缺少结果描述"));
    const quint16 resultSize = r.u16();
    // 33 is the sum of the fields read below: 18 + 1 + five 16-bit counts + the 32-bit row count.
    if (resultSize < 33)
        refuse(QStringLiteral("结果描述不正确"));
    Reader result = r.element(resultSize);
    result.skip(18);  // descriptor identifier, reserved byte, cursor model
    result.u8();      // normalization
    result.u16();     // visible columns
    const quint16 total = result.u16();
    result.u16();  // computed columns
    const quint16 tables = result.u16();
    result.u16();  // order-by columns
    const quint32 rowCount = result.u32();
    if (total == 0)
        refuse(QStringLiteral("没有列"));

    if (r.u8() != kTokenResultContext)
        refuse(QStringLiteral("缺少记录集说明"));
    r.element(r.u16());

    for (int t = 0; t < tables; ++t) {
        if (r.u8() != kTokenTableDescriptor)
            refuse(QStringLiteral("表描述不正确"));
        Reader e = r.element(r.u16());
        e.u16();
        const QString original = e.lps();
        e.lps();
        // Only the first table gives the name; with no table descriptors it stays empty.
        if (t == 0)
            d_->tableName = original;
    }
    int nullable = 0;
    for (int i = 0; i < total; ++i) {
        if (r.u8() != kTokenColumnDescriptor)
            refuse(QStringLiteral("列的个数不正确"));
        Reader e = r.element(r.u16());
        d_->columns.push_back(readColumn(e, i));
        if (d_->columns.back().flags & (kFlagNullable | kFlagMayBeNull))
            ++nullable;
    }
    // Asked for once here so that a missing converter is reported on opening, not in the middle of
    // the rows.
    gbk();
    // Bits rounded up to whole bytes: 9 nullable columns need 2 bytes, none need 0. Both sizes
    // must be set before the first readRow.
    d_->presenceBytes = size_t(nullable + 7) / 8;
    d_->mapBytes = (d_->columns.size() + 7) / 8;

    // Every row is measured once here, so a cut or malformed file is refused before a value is used.
    d_->body = r;
    // Ends at the end token or by refusal: each turn consumes at least the token byte, and running
    // out of bytes throws.
    for (;;) {
        const quint8 token = r.u8();
        if (token == kTokenDone)
            break;
        d_->readRow(r, token, nullptr);
        ++d_->rows;
    }
    if (r.left() != 0)
        refuse(QStringLiteral("结束标记之后还有数据"));
    // A declared count of 0 is not compared, so such a file may still hold rows; rows() reports
    // the number actually found.
    if (rowCount != 0 && rowCount != d_->rows)
        refuse(QStringLiteral("行数不符"));
    d_->cursor = d_->body;
}

TablegramReader::~TablegramReader() = default;

const QString& TablegramReader::tableName() const {
    return d_->tableName;
}

const std::vector<AdtgColumn>& TablegramReader::columns() const {
    return d_->columns;
}

size_t TablegramReader::rows() const {
    return d_->rows;
}

bool TablegramReader::next(std::vector<QVariant>& row) {
    if (d_->done)
        return false;
    // The constructor has walked these same bytes up to the end token, so the cursor meets a token
    // here. `done` then keeps later calls from reading past the end until rewind() is called.
    const quint8 token = d_->cursor.u8();
    if (token == kTokenDone) {
        d_->done = true;
        return false;
    }
    d_->readRow(d_->cursor, token, &row);
    return true;
}

void TablegramReader::rewind() {
    d_->cursor = d_->body;
    d_->done = false;
}

AdtgTable readTablegram(const QByteArray& bytes) {
    TablegramReader reader(bytes);
    AdtgTable table;
    table.tableName = reader.tableName();
    table.columns = reader.columns();
    table.rows.reserve(reader.rows());
    // Each filled row is moved into the table, so next() sizes the vector anew every time and
    // strings are not reused here as they are for a caller who keeps the same row.
    std::vector<QVariant> row;
    while (reader.next(row)) table.rows.push_back(std::move(row));
    return table;
}

// The whole file is brought into memory, because TablegramReader goes over the rows twice by
// position in one block of bytes.
QByteArray loadTablegramBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AdtgError(QStringLiteral("文件不能打开：") + path);
    return file.readAll();
}

AdtgTable loadTablegramFile(const QString& path) {
    return readTablegram(loadTablegramBytes(path));
}

}  // namespace torva::platform
