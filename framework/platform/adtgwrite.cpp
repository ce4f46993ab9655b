// Writing a tablegram: each column's values logged in a form any plan of its kind is written
// from, the plan chosen once every value is known, and the file laid out in one pass.
#include "framework/platform/adtg.h"
#include "framework/platform/adtgformat.h"

#include <QDateTime>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace torva::platform {

using namespace adtg;

namespace {

class Writer {
public:
    QByteArray out;
    void u8(quint8 v) { out.append(char(v)); }
    void u16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    void u32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    void u64(quint64 v) {
        char b[8];
        qToLittleEndian(v, b);
        out.append(b, 8);
    }
    void lps(const QString& s) {
        u16(quint16(s.size()));
        for (QChar ch : s) u16(ch.unicode());
    }
    // Starts a sized element; finish() writes its size.
    qsizetype begin(quint8 token) {
        u8(token);
        u16(0);
        return out.size();
    }
    void finish(qsizetype start) {
        const qsizetype size = out.size() - start;
        if (size > 0xFFFF)
            throw AdtgError(QStringLiteral("列名过长"));
        qToLittleEndian(quint16(size), out.data() + start - 2);
    }
};

// The kind of a column the caller left open, from its values: numbers of both kinds are real,
// any mix with other kinds is text.
AdtgKind guessKind(const std::vector<QVariant>& values) {
    AdtgKind kind = AdtgKind::Unknown;
    for (const QVariant& v : values) {
        AdtgKind k;
        switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                k = AdtgKind::Integer;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                k = AdtgKind::Real;
                break;
            case QMetaType::Bool:
                k = AdtgKind::Boolean;
                break;
            case QMetaType::QDateTime:
            case QMetaType::QDate:
                k = AdtgKind::DateTime;
                break;
            case QMetaType::QByteArray:
                k = AdtgKind::Bytes;
                break;
            default:
                return AdtgKind::Text;
        }
        if (kind == AdtgKind::Unknown)
            kind = k;
        else if (kind != k) {
            if ((kind == AdtgKind::Integer && k == AdtgKind::Real) ||
                (kind == AdtgKind::Real && k == AdtgKind::Integer))
                kind = AdtgKind::Real;
            else
                return AdtgKind::Text;
        }
    }
    return kind == AdtgKind::Unknown ? AdtgKind::Text : kind;
}

// Whether d, written at scale s as a 64-bit count of its 10^-s parts, reads back as d.
bool holdsAtScale(double d, int s) {
    const double m = d * kPowerOf10[s];
    return std::fabs(m) < 9.2e18 && double(std::llround(m)) / kPowerOf10[s] == d;
}

// The least scale (up to 9) at or above `scale` that holds d exactly; -1 when none does.
int widenScale(int scale, double d) {
    if (scale < 0 || !std::isfinite(d))
        return -1;
    for (int s = scale; s <= 9; ++s)
        if (holdsAtScale(d, s))
            return s;
    return -1;
}

// One column of a tablegram being written: its values in a form any plan of the column's kind is
// written from (the column's type and sizes are known only when every value has been seen), and
// what choosing that plan needs to know of them.
class ColumnLog {
public:
    ColumnLog(QString name, AdtgKind kind) : name_(std::move(name)), kind_(kind) {}

    // v is not null.
    void add(const QVariant& v) {
        ++count_;
        switch (kind_) {
            case AdtgKind::Unknown:
                // Bytes may only point into the caller's row: the values held are copies.
                if (v.typeId() == QMetaType::QByteArray) {
                    const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
                    held_.emplace_back(QByteArray(b.constData(), b.size()));
                } else {
                    held_.push_back(v);
                }
                break;
            case AdtgKind::Integer: {
                const qint64 x = v.typeId() == QMetaType::LongLong
                                     ? *static_cast<const qlonglong*>(v.constData())
                                     : v.toLongLong();
                if (x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max())
                    wideInteger_ = true;
                put(&x, 8);
                break;
            }
            case AdtgKind::Real: {
                const double d = v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData())
                                                                 : v.toDouble();
                scale_ = realScale(d);
                put(&d, 8);
                break;
            }
            case AdtgKind::DateTime: {
                const QDateTime dt = v.typeId() == QMetaType::QString
                                         ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs)
                                         : v.toDateTime();
                if (!dt.isValid())
                    throw AdtgError(QStringLiteral("日期不正确：") + v.toString());
                const QDate d = dt.date();
                const QTime t = dt.time();
                char b[16];
                qToLittleEndian(quint16(qint16(d.year())), b);
                qToLittleEndian(quint16(d.month()), b + 2);
                qToLittleEndian(quint16(d.day()), b + 4);
                qToLittleEndian(quint16(t.hour()), b + 6);
                qToLittleEndian(quint16(t.minute()), b + 8);
                qToLittleEndian(quint16(t.second()), b + 10);
                qToLittleEndian(quint32(t.msec()) * 1000000u, b + 12);
                put(b, 16);
                break;
            }
            case AdtgKind::Boolean: {
                const char b = v.toBool() ? 1 : 0;
                put(&b, 1);
                break;
            }
            case AdtgKind::Bytes: {
                const QByteArray bytes = v.toByteArray();
                maxBytes_ = std::max<quint32>(maxBytes_, quint32(bytes.size()));
                putSized(bytes.constData(), bytes.size());
                break;
            }
            case AdtgKind::Text: {
                // UTF-8 bytes (a text cell read as such) go into code page 936 without a QString
                // when they can; the result is the same as through one.
                if (gbk_ && v.typeId() == QMetaType::QByteArray) {
                    const QByteArray& utf8 = *static_cast<const QByteArray*>(v.constData());
                    // Short text is encoded on the stack and appended once.
                    char small[256];
                    const size_t room = 4 + size_t(utf8.size());
                    const size_t at = log_.size();
                    if (room > sizeof small)
                        log_.resize(at + room);
                    char* into = room > sizeof small ? log_.data() + at : small;
                    size_t chars = 0;
                    if (const char* end =
                            gbk().encodeUtf8(utf8.constData(), size_t(utf8.size()), into + 4, chars)) {
                        const size_t bytes = size_t(end - (into + 4));
                        qToLittleEndian(quint32(bytes), into);
                        if (into == small)
                            log_.append(small, 4 + bytes);
                        else
                            log_.resize(at + 4 + bytes);
                        maxChars_ = std::max<quint32>(maxChars_, quint32(chars));
                        maxBytes_ = std::max<quint32>(maxBytes_, quint32(bytes));
                        break;
                    }
                    log_.resize(at);
                }
                const QString s = v.toString();
                maxChars_ = std::max<quint32>(maxChars_, quint32(s.size()));
                if (gbk_) {
                    const size_t at = log_.size();
                    log_.resize(at + 4 + 2 * size_t(s.size()));
                    if (const char* end = gbk().encode(s, log_.data() + at + 4)) {
                        const size_t bytes = size_t(end - (log_.data() + at + 4));
                        qToLittleEndian(quint32(bytes), log_.data() + at);
                        log_.resize(at + 4 + bytes);
                        maxBytes_ = std::max<quint32>(maxBytes_, quint32(bytes));
                        break;
                    }
                    log_.resize(at);
                    widen();
                }
                putWide(s);
                break;
            }
        }
    }

    // Settles a column whose kind the caller left open.
    void settle() {
        if (kind_ != AdtgKind::Unknown)
            return;
        std::vector<QVariant> held = std::move(held_);
        kind_ = guessKind(held);
        count_ = 0;
        for (const QVariant& v : held) add(v);
    }

    AdtgColumn plan() const {
        AdtgColumn c;
        c.name = name_;
        c.flags = kFlagNullable | kFlagMayBeNull;
        switch (kind_) {
            case AdtgKind::Integer:
                c.type = wideInteger_ ? adtgtype::I8 : adtgtype::I4;
                break;
            case AdtgKind::Real:
                if (scale_ < 0) {
                    c.type = adtgtype::R8;
                } else {
                    c.type = adtgtype::Numeric;
                    c.precision = 19;
                    c.scale = scale_;
                }
                break;
            case AdtgKind::DateTime:
                c.type = adtgtype::DbTimestamp;
                break;
            case AdtgKind::Boolean:
                c.type = adtgtype::Bool;
                break;
            case AdtgKind::Bytes:
                c.type = adtgtype::Bytes;
                c.maxLength = std::max<quint32>(maxBytes_, 1);
                break;
            case AdtgKind::Text:
            case AdtgKind::Unknown:
                if (gbk_) {
                    c.type = adtgtype::Str;
                    c.maxLength = std::max<quint32>(maxBytes_, 1);
                } else {
                    c.type = adtgtype::WStr;
                    // A one-byte length prefix must hold twice the characters, else the four-byte one is
                    // used.
                    c.maxLength = maxChars_ <= 127 ? std::max<quint32>(maxChars_, 1)
                                                   : std::max<quint32>(maxChars_, 256);
                }
                break;
        }
        if (!isVariable(c.type)) {
            c.flags |= kFlagFixed;
            c.maxLength = quint32(fixedSize(c.type));
        }
        return c;
    }

    // The bytes the column's values take in the file under plan c.
    size_t writtenSize(const AdtgColumn& c) const {
        switch (c.type) {
            case adtgtype::Str:
            case adtgtype::Bytes:
            case adtgtype::WStr:
                return log_.size() - 4 * count_ + (c.maxLength <= 255 ? 1 : 4) * count_;
            case adtgtype::Numeric:
                return 19 * count_;
            default:
                return c.maxLength * count_;
        }
    }

    // Writes the next value under plan c at `out`, moving it past the value; writtenSize() tells
    // the room all of them take.
    void writeNext(char*& out, const AdtgColumn& c) {
        using namespace adtgtype;
        const char* p = log_.data() + at_;
        switch (c.type) {
            case Str:
            case Bytes:
            case WStr: {
                // The log counts characters of wide text; the file counts their bytes.
                const quint32 n = qFromLittleEndian<quint32>(p);
                const quint32 bytes = c.type == WStr ? 2 * n : n;
                if (c.maxLength <= 255) {
                    *out++ = char(quint8(bytes));
                } else {
                    qToLittleEndian(bytes, out);
                    out += 4;
                }
                std::memcpy(out, p + 4, bytes);
                out += bytes;
                at_ += 4 + bytes;
                break;
            }
            case I4:
                qToLittleEndian(quint32(qint32(read<qint64>(p))), out);
                out += 4;
                at_ += 8;
                break;
            case I8:
            case R8:
                std::memcpy(out, p, 8);
                out += 8;
                at_ += 8;
                break;
            case Numeric: {
                const qint64 m = std::llround(read<double>(p) * kPowerOf10[c.scale]);
                out[0] = char(quint8(c.precision));
                out[1] = char(quint8(c.scale));
                out[2] = m < 0 ? 0 : 1;
                qToLittleEndian(m < 0 ? quint64(0) - quint64(m) : quint64(m), out + 3);
                qToLittleEndian(quint64(0), out + 11);
                out += 19;
                at_ += 8;
                break;
            }
            case DbTimestamp:
                std::memcpy(out, p, 16);
                out += 16;
                at_ += 16;
                break;
            case Bool:
                qToLittleEndian(quint16(*p ? kVariantTrue : 0), out);
                out += 2;
                at_ += 1;
                break;
            default:
                throw AdtgError(QStringLiteral("不支持的数据类型"));
        }
    }

private:
    template <typename T>
    static T read(const char* p) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // The scale of a real column once d joins it: the least one at or above the column's that
    // holds d and, when it grows, every value before d too; -1 when none does.
    int realScale(double d) const {
        for (int s = widenScale(scale_, d); s >= 0; s = s < 9 ? widenScale(s + 1, d) : -1) {
            bool all = true;
            for (size_t at = 0; s != scale_ && all && at < log_.size(); at += 8)
                all = holdsAtScale(read<double>(log_.data() + at), s);
            if (all)
                return s;
        }
        return -1;
    }
    void put(const void* p, size_t n) { log_.append(static_cast<const char*>(p), n); }
    void putSized(const char* p, qsizetype n) {
        char b[4];
        qToLittleEndian(quint32(n), b);
        log_.append(b, 4);
        log_.append(p, size_t(n));
    }
    void putWide(const QString& s) {
        char b[4];
        qToLittleEndian(quint32(s.size()), b);
        log_.append(b, 4);
        for (QChar ch : s) {
            qToLittleEndian(ch.unicode(), b);
            log_.append(b, 2);
        }
    }
    // A value without a code page 936 form: the whole column travels as wide text, so the values
    // logged so far are turned back into characters (the table maps each character to a code that
    // reads back as that character).
    void widen() {
        gbk_ = false;
        std::string narrow;
        narrow.swap(log_);
        QString s;
        for (size_t at = 0; at < narrow.size();) {
            const quint32 n = qFromLittleEndian<quint32>(narrow.data() + at);
            gbk().decode(narrow.data() + at + 4, n, s);
            putWide(s);
            at += 4 + n;
        }
    }

    QString name_;
    AdtgKind kind_;
    std::string log_;
    size_t at_ = 0;               // where writeNext reads
    size_t count_ = 0;            // values logged
    std::vector<QVariant> held_;  // values of a column of open kind, until it is settled
    bool wideInteger_ = false;
    int scale_ = 0;
    bool gbk_ = true;
    quint32 maxBytes_ = 0, maxChars_ = 0;
};

// QVariant::isNull without its call for the kinds of values rows hold.
bool isNullValue(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::UnknownType:
            return true;
        case QMetaType::QString:
        case QMetaType::QByteArray:
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double:
        case QMetaType::Bool:
        case QMetaType::QDateTime:
            return false;
        default:
            return v.isNull();
    }
}

}  // namespace

struct TablegramWriter::State {
    QString tableName;
    std::vector<ColumnLog> columns;
    std::string presence;  // each row's presence map, one after the other
    size_t presenceBytes = 0;
    size_t rows = 0;
};

TablegramWriter::TablegramWriter(const QString& tableName,
                                 const std::vector<std::pair<QString, AdtgKind>>& columns)
    : d_(std::make_unique<State>()) {
    if (columns.empty() || columns.size() > 0xFFFF)
        throw AdtgError(QStringLiteral("列的个数不正确"));
    d_->tableName = tableName;
    d_->columns.reserve(columns.size());
    for (const auto& [name, kind] : columns) d_->columns.emplace_back(name, kind);
    d_->presenceBytes = (columns.size() + 7) / 8;
}

TablegramWriter::~TablegramWriter() = default;

void TablegramWriter::add(const std::vector<QVariant>& row) {
    if (row.size() != d_->columns.size())
        throw AdtgError(QStringLiteral("列的个数不正确"));
    const size_t map = d_->presence.size();
    d_->presence.append(d_->presenceBytes, '\0');
    for (size_t i = 0; i < row.size(); ++i) {
        if (isNullValue(row[i]))
            continue;
        d_->presence[map + i / 8] = char(uchar(d_->presence[map + i / 8]) | (0x80u >> (i % 8)));
        d_->columns[i].add(row[i]);
    }
    ++d_->rows;
}

size_t TablegramWriter::rows() const {
    return d_->rows;
}

QByteArray TablegramWriter::finish() {
    std::vector<AdtgColumn> plans;
    plans.reserve(d_->columns.size());
    size_t body = d_->rows * (1 + d_->presenceBytes) + 1;
    for (ColumnLog& log : d_->columns) {
        log.settle();
        plans.push_back(log.plan());
        body += log.writtenSize(plans.back());
    }
    const size_t columns = plans.size();

    Writer w;
    w.out.reserve(qsizetype(512 + columns * 64 + 4 * size_t(d_->tableName.size()) + body));
    w.u8(kTokenHeader);
    w.u8(7);
    w.out.append("TG!", 3);
    w.u8(1);
    w.u8(0);
    w.u8(0);  // little-endian
    w.u8(0);  // text not as Unicode

    qsizetype at = w.begin(kTokenHandlerOptions);
    w.out.append(reinterpret_cast<const char*>(kRecordSetGuid), 16);
    w.u8(0x01);
    w.lps({});
    w.lps({});
    w.lps({});
    w.u16(0x0001);
    w.finish(at);

    at = w.begin(kTokenResultDescriptor);
    w.out.append(QByteArray(16, '\0'));
    w.u8(0);
    w.u8(0x00);  // snapshot
    w.u8(0x00);
    w.u16(quint16(columns));
    w.u16(quint16(columns));
    w.u16(0);
    w.u16(d_->tableName.isEmpty() ? 0 : 1);
    w.u16(0);
    w.u32(quint32(d_->rows));
    w.finish(at);

    at = w.begin(kTokenResultContext);
    w.finish(at);

    if (!d_->tableName.isEmpty()) {
        at = w.begin(kTokenTableDescriptor);
        w.u16(1);
        w.lps(d_->tableName);
        w.lps(d_->tableName);
        w.u16(0);
        w.u16(quint16(columns));
        w.u16(0);
        w.finish(at);
    }
    for (size_t i = 0; i < columns; ++i) {
        const AdtgColumn& c = plans[i];
        at = w.begin(kTokenColumnDescriptor);
        w.u8(0x80);  // the column's name follows
        w.u8(0);
        w.u8(0);
        w.u16(quint16(i + 1));
        w.lps(c.name);
        w.u16(c.type);
        w.u32(c.maxLength);
        w.u32(c.precision);
        w.u32(quint32(c.scale));
        w.u32(c.flags);
        w.u16(kVariantTrue);
        w.finish(at);
    }

    // The rows go straight into room made for all of them.
    const qsizetype head = w.out.size();
    w.out.resize(head + qsizetype(body));
    char* out = w.out.data() + head;
    const char* presence = d_->presence.data();
    for (size_t r = 0; r < d_->rows; ++r, presence += d_->presenceBytes) {
        *out++ = char(kTokenOriginalRow);
        std::memcpy(out, presence, d_->presenceBytes);
        out += d_->presenceBytes;
        for (size_t i = 0; i < columns; ++i)
            if (bitSet(presence, int(i)))
                d_->columns[i].writeNext(out, plans[i]);
    }
    *out++ = char(kTokenDone);
    if (out != w.out.constData() + w.out.size())
        throw AdtgError(QStringLiteral("文件长度计算错误"));
    return w.out;
}

void TablegramWriter::save(const QString& path) {
    const QByteArray bytes = finish();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AdtgError(QStringLiteral("文件不能写入：") + path + QStringLiteral("，") + file.errorString());
}

QByteArray writeTablegram(const QString& tableName, const std::vector<std::pair<QString, AdtgKind>>& columns,
                          const std::vector<std::vector<QVariant>>& rows) {
    TablegramWriter writer(tableName, columns);
    for (const auto& row : rows) writer.add(row);
    return writer.finish();
}

void saveTablegramFile(const QString& path, const QString& tableName,
                       const std::vector<std::pair<QString, AdtgKind>>& columns,
                       const std::vector<std::vector<QVariant>>& rows) {
    TablegramWriter writer(tableName, columns);
    for (const auto& row : rows) writer.add(row);
    writer.save(path);
}

}  // namespace torva::platform
