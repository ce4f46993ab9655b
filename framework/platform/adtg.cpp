/*
 * Converts tables between rows of QVariant and tablegrams, a binary recordset format made of
 * token-marked, little-endian elements: header, options, result, table and column descriptors,
 * then rows and an end token. The writer first logs the values column by column, because a
 * column's type and sizes are settled only when its last value is known; finish() then plans the
 * columns, adds up the exact size and fills it row by row. The column logs are read forward once
 * and not rewound, so finish() or save() ends a writer. The reader checks the descriptors and
 * measures the rows in its constructor, then decodes one row per next().
 */
#include "framework/platform/adtg.h"

#include <iconv.h>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QUuid>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace torva::platform {

namespace {

// Each element and each row opens with one of these bytes. The writer makes rows only as
// kTokenOriginalRow; the reader also takes kTokenInsertRow and refuses changed and deleted rows.
constexpr quint8 kTokenHeader = 0x01, kTokenHandlerOptions = 0x02, kTokenResultDescriptor = 0x03,
                 kTokenTableDescriptor = 0x05, kTokenColumnDescriptor = 0x06, kTokenOriginalRow = 0x07,
                 kTokenChangeRow = 0x0A, kTokenDeleteRow = 0x0C, kTokenInsertRow = 0x0D, kTokenDone = 0x0F,
                 kTokenResultContext = 0x10;
// kFlagFixed means that values carry no length prefix. Either of the two null flags gives a column
// a bit in the presence map of an original row.
constexpr quint32 kFlagFixed = 0x10, kFlagNullable = 0x20, kFlagMayBeNull = 0x40, kFlagChapter = 0x2000;
constexpr quint16 kTypeChapter = 0x88;
// Written for true, both in Bool values and in the column descriptors. Reading takes any nonzero
// value as true.
constexpr quint16 kVariantTrue = 0xFFFF;
// The class identifier every tablegram's handler options carry.
constexpr unsigned char kRecordSetGuid[16] = {0xB6, 0x92, 0xF2, 0x3F, 0x04, 0xB2, 0xCF, 0x11,
                                              0x8D, 0x23, 0x00, 0xAA, 0x00, 0x5F, 0xFE, 0x58};

// Being noreturn, it can end a branch of a function that must return a value, as in readValue's
// default case.
[[noreturn]] void refuse(const QString& why) {
    throw AdtgError(QStringLiteral("传输文件格式不正确：") + why);
}

// One conversion direction of iconv, opened once for a whole file.
class Iconv {
public:
    // When opening fails the constructor throws, so the destructor does not run and iconv_close is
    // not called on the invalid descriptor.
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw AdtgError(QStringLiteral("代码页 936 的转换不可用"));
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // False when the input has no form in the target code.
    bool convert(const char* in, size_t n, QByteArray& out) {
        // Puts the descriptor back into its initial state, since an earlier call may have failed
        // in the middle of a character.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(qsizetype(n * 4 + 8));
        char* src = const_cast<char*>(in);
        char* dst = out.data();
        size_t left = n, room = size_t(out.size());
        if (iconv(cd_, &src, &left, &dst, &room) == size_t(-1))
            return false;
        // A call without input flushes what the conversion still holds back. After it, room is the
        // unused tail of out, which is cut off.
        if (iconv(cd_, nullptr, nullptr, &dst, &room) == size_t(-1))
            return false;
        out.resize(out.size() - qsizetype(room));
        return true;
    }

private:
    iconv_t cd_;
};

// Code page 936 as two tables built once through iconv: every one- and two-byte code to its
// character, and back. Converting a value is then a lookup per character, not an iconv call.
class Gbk {
public:
    static const Gbk& instance() {
        // Built on first use, once for the process; C++ makes other threads wait until the static
        // is complete.
        static const Gbk table;
        return table;
    }
    // False when the bytes are no text of code page 936.
    // out's storage is reused when it is large enough and not shared.
    bool decode(const char* p, size_t n, QString& out) const {
        // A character takes at least one byte, so n characters are room enough; the surplus is cut
        // at the end. When decoding fails, out is left partly filled and must not be used.
        out.resize(qsizetype(n));
        QChar* d = out.data();
        qsizetype k = 0;
        for (size_t i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(p[i]);
            if (b < 0x80) {
                d[k++] = QChar(b);
                continue;
            }
            // A byte that is a character alone wins over a pair. Otherwise lead and trail index a
            // table of 191 trails (0x40 to 0xFE) per lead: B0 A1 is (0xB0 - 0x81) * 191 + (0xA1 -
            // 0x40) = 47 * 191 + 97 = 9074. A zero entry means no character.
            char16_t ch = single_[b - 0x80];
            if (!ch && b >= 0x81 && b <= 0xFE && i + 1 < n) {
                const auto t = static_cast<unsigned char>(p[i + 1]);
                if (t >= 0x40 && t <= 0xFE) {
                    ch = double_[(b - 0x81) * 191 + (t - 0x40)];
                    ++i;
                }
            }
            if (!ch)
                return false;
            d[k++] = QChar(ch);
        }
        out.truncate(k);
        return true;
    }
    // s at d, which has room for twice its length; the end of the bytes, or nullptr when a
    // character has no form in code page 936.
    char* encode(QStringView s, char* d) const {
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if (u < 0x80) {
                *d++ = char(u);
                continue;
            }
            if (!put(back_[u], d))
                return nullptr;
        }
        return d;
    }
    // UTF-8 text at d, which has room for n bytes, counting its characters into `chars`; the end
    // of the bytes, or nullptr unless the text is well-formed, of the basic plane only and every
    // character has a code page 936 form (such text is left to QString's own decoding).
    char* encodeUtf8(const char* p, size_t n, char* d, size_t& chars) const {
        chars = 0;
        for (size_t i = 0; i < n; ++chars) {
            const auto b = static_cast<unsigned char>(p[i]);
            if (b < 0x80) {
                *d++ = char(b);
                ++i;
                continue;
            }
            char32_t u;
            // Leads C0 and C1 could only start overlong forms, so the range begins at C2. Leads
            // from F0 on, for characters outside the basic plane, fall through to nullptr.
            if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (uchar(p[i + 1]) & 0xC0) == 0x80) {
                u = char32_t(b & 0x1F) << 6 | (uchar(p[i + 1]) & 0x3F);
                i += 2;
            } else if (b >= 0xE0 && b <= 0xEF && i + 2 < n && (uchar(p[i + 1]) & 0xC0) == 0x80 &&
                       (uchar(p[i + 2]) & 0xC0) == 0x80) {
                // E4 B8 AD gives 0x4000 | 0xE00 | 0x2D = U+4E2D.
                u = char32_t(b & 0x0F) << 12 | char32_t(uchar(p[i + 1]) & 0x3F) << 6 |
                    (uchar(p[i + 2]) & 0x3F);
                i += 3;
                // Overlong forms and surrogates are not well-formed UTF-8. U+FEFF is handed back
                // because QString drops it at the start of a text as a byte order mark, which a
                // plain table lookup would not do.
                if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFEFF)
                    return nullptr;
            } else {
                return nullptr;
            }
            if (!put(back_[u], d))
                return nullptr;
        }
        return d;
    }

private:
    // Code 0 stands for "no form"; U+0000 itself does not get here, as the callers copy everything
    // below 0x80 directly. Codes below 0x100 take one byte, others two with the lead byte first.
    static bool put(quint16 code, char*& d) {
        if (!code)
            return false;
        if (code < 0x100) {
            *d++ = char(code);
        } else {
            *d++ = char(code >> 8);
            *d++ = char(code & 0xFF);
        }
        return true;
    }

    Gbk() : back_(65536, 0) {
        // UTF-16LE names its byte order, so iconv puts no byte order mark before the character.
        Iconv cv("UTF-16LE", "CP936");
        QByteArray utf16;
        auto one = [&](const char* in, size_t n) -> char16_t {
            // Only a result of exactly one UTF-16 unit counts. Anything else, a failed conversion
            // included, becomes 0, the tables' mark for "no character".
            if (!cv.convert(in, n, utf16) || utf16.size() != 2)
                return 0;
            return char16_t(qFromLittleEndian<quint16>(utf16.constData()));
        };
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char in = char(b);
            single_[b - 0x80] = one(&in, 1);
            // The first code found for a character is kept. Single bytes come before pairs and
            // pairs run upward, so a character with several codes is written with its single byte
            // or else its lowest pair.
            if (single_[b - 0x80] && !back_[single_[b - 0x80]])
                back_[single_[b - 0x80]] = quint16(b);
        }
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const char in[2] = {char(lead), char(trail)};
                const char16_t ch = one(in, 2);
                double_[(lead - 0x81) * 191 + (trail - 0x40)] = ch;
                if (ch && !back_[ch])
                    back_[ch] = quint16(lead << 8 | trail);
            }
        // Surrogates never stand for a character of their own.
        for (int u = 0xD800; u <= 0xDFFF; ++u) back_[size_t(u)] = 0;
    }
    char16_t single_[128] = {};
    char16_t double_[126 * 191] = {};
    std::vector<quint16> back_;
};

// A bounds-checked cursor over bytes it does not own; those must outlive it and the pointers that
// take() returns. Copying a Reader copies its place, which is how a spot in the file is remembered
// and returned to.
class Reader {
public:
    Reader(const uchar* data, size_t size) : p_(data), n_(size) {}
    size_t left() const { return n_ - pos_; }
    // Compares with what is left instead of adding k to the position, so a huge k cannot overflow
    // the sum. Since each read passes here first, pos_ stays at or below n_.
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
    // A string with its length: a 16-bit count of UTF-16 units, not bytes, then the units. "AB" is
    // 02 00 41 00 42 00.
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

// The bytes a value of a fixed-size type takes in a row. Variable-length types and unknown ones
// give size_t(-1), so isVariable() has to be asked first. A type added here also needs its case in
// readValue.
size_t fixedSize(quint16 type) {
    using namespace adtgtype;
    switch (type) {
        case Null:
            return 0;
        case I1:
        case UI1:
            return 1;
        case I2:
        case UI2:
        case Bool:
            return 2;
        case I4:
        case UI4:
        case R4:
            return 4;
        case I8:
        case UI8:
        case R8:
        case CY:
        case Date:
            return 8;
        case DbDate:
        case DbTime:
            return 6;
        case Guid:
        case DbTimestamp:
            return 16;
        case Numeric:
            return 19;
        default:
            return size_t(-1);
    }
}

bool isVariable(quint16 type) {
    return type == adtgtype::Bytes || type == adtgtype::Str || type == adtgtype::WStr;
}

// 10 to the power of a scale the writer uses (0 to 9), exactly as std::pow gives them.
constexpr double kPowerOf10[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

double numericValue(const char* p) {
    // The 19 bytes are precision (not needed here), scale, sign (nonzero for positive) and a
    // 128-bit magnitude, low half first. Magnitude 1234 with scale 2 gives 1234 / 100 = 12.34. The
    // factor for the high half is 2^64; values beyond a double's precision are rounded.
    const auto scale = static_cast<unsigned char>(p[1]);
    const bool positive = p[2] != 0;
    const quint64 low = qFromLittleEndian<quint64>(p + 3);
    const quint64 high = qFromLittleEndian<quint64>(p + 11);
    double v = double(high) * 18446744073709551616.0 + double(low);
    v /= scale < 10 ? kPowerOf10[scale] : std::pow(10.0, scale);
    return positive ? v : -v;
}

// Days since 1899-12-30, the fraction the time of day; refused outside the years 100 to 9999 that
// such a date can hold.
QDateTime oleDate(double days) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(days >= -657434.0 && days < 2958466.0))
        refuse(QStringLiteral("日期不正确"));
    static const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // The fraction counts forward from midnight for dates before the base too: -1.25 is day -1
    // plus 0.25, so 1899-12-29 06:00 and not 18:00 of the day before.
    const double whole = std::trunc(days);
    const double frac = std::fabs(days - whole);
    return base.addDays(qint64(whole)).addMSecs(qint64(std::llround(frac * 86400000.0)));
}

// The byte length of a variable-length value, read from its prefix unless the column is fixed.
size_t variableLength(Reader& r, const AdtgColumn& c) {
    // Fixed columns carry no prefix; maxLength counts characters for wide text, hence the
    // doubling. Otherwise maxLength decides the width of the prefix, one byte up to 255 and four
    // above. The prefix itself counts bytes, also for wide text: "AB" in a WStr column has length
    // 4.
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
        if (len % 2)
            refuse(QStringLiteral("长度不正确"));
        s.resize(qsizetype(len / 2));
        QChar* d = s.data();
        for (size_t i = 0; i < len / 2; ++i) d[i] = QChar(qFromLittleEndian<quint16>(at + 2 * i));
        // Fixed wide text ends at its first NUL character.
        if (c.flags & kFlagFixed) {
            const auto nul = s.indexOf(QChar(0));
            if (nul >= 0)
                s.truncate(nul);
        }
        return;
    }
    // For narrow text only the NUL padding at the end goes, so a NUL between characters is kept.
    if (c.flags & kFlagFixed)
        while (len > 0 && at[len - 1] == 0) --len;
    if (!Gbk::instance().decode(at, len, s))
        refuse(QStringLiteral("文字不是 936 代码页"));
}

// Decodes one value into the QVariant kinds the callers see: integers as qlonglong, reals,
// currency and numerics as double, GUIDs as text. The take() below checks the room for all bytes
// of a fixed-size value, so the cases can read at offsets from p without checks of their own.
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
            // A value above the largest qint64 does not fit qlonglong and is returned as a double,
            // which may round it.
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
            // Currency is a 64-bit count of ten-thousandths: 12345 is 1.2345.
            return double(qFromLittleEndian<qint64>(p)) / 10000.0;
        case Date:
            return oleDate(qFromLittleEndian<double>(p));
        case Numeric:
            return numericValue(p);
        case Guid: {
            // The first three fields are little-endian numbers, the last eight bytes stand in
            // order. The result is upper-case text in braces.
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
            // The fraction is in nanoseconds: 123000000 becomes 123 ms, and anything finer than a
            // millisecond is dropped.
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
    // Strings copied out of an earlier row keep their text, since QString detaches from its copies
    // before it is written to.
    if ((c.type == adtgtype::Str || c.type == adtgtype::WStr) && v.typeId() == QMetaType::QString)
        readText(r, c, *static_cast<QString*>(v.data()));
    else
        v = readValue(r, c);
}

// Moves past a value, refusing what readValue refuses of its size.
void skipValue(Reader& r, const AdtgColumn& c) {
    using namespace adtgtype;
    // Only sizes are checked here. A date out of range or bytes that are no text of code page 936
    // pass this measuring and are refused by readValue when the row is read.
    if (!isVariable(c.type)) {
        r.skip(fixedSize(c.type));
        return;
    }
    const size_t len = variableLength(r, c);
    r.skip(len);
    if (c.type == WStr && len % 2)
        refuse(QStringLiteral("长度不正确"));
}

AdtgColumn readColumn(Reader& e, int index) {
    AdtgColumn c;
    // The bits of the three bytes tell which optional fields follow. Those fields carry no mark of
    // their own, so each one present must be read or skipped in exactly this order, or all later
    // ones are taken from the wrong place.
    const quint8 b1 = e.u8(), b2 = e.u8(), b3 = e.u8();
    // Columns are numbered from 1 and must come in order, since rows refer to them by position
    // alone.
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
    // Refusing unknown types here means that fixedSize() has an answer for every non-variable
    // column once rows are read.
    if (!isVariable(c.type) && fixedSize(c.type) == size_t(-1))
        refuse(QStringLiteral("不支持的数据类型 %1").arg(c.type));
    // Bounds the length that variableLength() takes from the descriptor; doubled for wide text it
    // is at most 0x20000000 bytes.
    if (isVariable(c.type) && (c.flags & kFlagFixed) && c.maxLength > 0x10000000u)
        refuse(QStringLiteral("长度不正确"));
    // The name falls back to the base name and then to a numbered one, so a column has a non-empty
    // name in any case.
    if (c.name.isEmpty())
        c.name = baseName;
    if (c.name.isEmpty())
        c.name = QStringLiteral("Column%1").arg(index + 1);
    return c;
}

bool bitSet(const char* map, int bit) {
    // Bits run from the top of each byte: bit 0 is 0x80 of byte 0, bit 9 is 0x40 of byte 1.
    // TablegramWriter::add sets them in the same order.
    return (static_cast<unsigned char>(map[bit / 8]) >> (7 - bit % 8)) & 1;
}

// Appends little-endian fields to a growing buffer. begin() and finish() must come in pairs, with
// the element's whole body written between them.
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
        // A string too long for the 16-bit count still writes all its units, which makes its
        // element larger than 0xFFFF bytes, so finish() throws before the tablegram can be
        // returned.
        u16(quint16(s.size()));
        for (QChar ch : s) u16(ch.unicode());
    }
    // Starts a sized element; finish() writes its size.
    qsizetype begin(quint8 token) {
        u8(token);
        // Holds the place of the size. begin() returns the position after it, so finish() writes
        // at start - 2, and the size covers neither the token nor itself.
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
    // Unknown means that no value has been seen yet. Integer and Real merge to Real in either
    // order; Integer with Boolean, or a kind not listed such as a string, ends at Text at once. A
    // column without values becomes Text too.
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
    // 12.5 at scale 0 rounds to 13 and fails; at scale 1 it is 125, and 125 / 10 is 12.5 again.
    // The bound lies just under 2^63, so llround cannot overflow.
    const double m = d * kPowerOf10[s];
    return std::fabs(m) < 9.2e18 && double(std::llround(m)) / kPowerOf10[s] == d;
}

// The least scale (up to 9) at or above `scale` that holds d exactly; -1 when none does.
int widenScale(int scale, double d) {
    // A column that has lost its scale (-1) does not get one back, and infinities and NaN have
    // none. A third, for example, is held by no scale up to 9 and gives -1.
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
                // The common type is read in place, without QVariant's conversion.
                const qint64 x = v.typeId() == QMetaType::LongLong
                                     ? *static_cast<const qlonglong*>(v.constData())
                                     : v.toLongLong();
                // One value outside 32 bits makes the whole column 64-bit in plan(). The log holds
                // 8 bytes for each value either way.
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
                // Text is taken as an ISO date, with or without milliseconds. What cannot be read
                // as a date throws and is not written as NULL.
                const QDateTime dt = v.typeId() == QMetaType::QString
                                         ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs)
                                         : v.toDateTime();
                if (!dt.isValid())
                    throw AdtgError(QStringLiteral("日期不正确：") + v.toString());
                const QDate d = dt.date();
                const QTime t = dt.time();
                // Laid out just as DbTimestamp stands in the file, so writeNext copies it
                // unchanged. Milliseconds become nanoseconds: 123 gives 123000000.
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
                    // No character takes more bytes in code page 936 than in UTF-8, so the UTF-8
                    // size plus 4 bytes for the count is room enough. Up to 252 bytes of text fit
                    // the stack buffer.
                    const size_t room = 4 + size_t(utf8.size());
                    const size_t at = log_.size();
                    if (room > sizeof small)
                        log_.resize(at + room);
                    char* into = room > sizeof small ? log_.data() + at : small;
                    size_t chars = 0;
                    if (const char* end = Gbk::instance().encodeUtf8(utf8.constData(), size_t(utf8.size()),
                                                                     into + 4, chars)) {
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
                    // Encoding stopped part of the way, so the reserved room is taken back and the
                    // value goes through a QString below.
                    log_.resize(at);
                }
                const QString s = v.toString();
                maxChars_ = std::max<quint32>(maxChars_, quint32(s.size()));
                if (gbk_) {
                    const size_t at = log_.size();
                    // At most two bytes per UTF-16 unit, plus the count. The surplus is cut off
                    // once the real length is known.
                    log_.resize(at + 4 + 2 * size_t(s.size()));
                    if (const char* end = Gbk::instance().encode(s, log_.data() + at + 4)) {
                        const size_t bytes = size_t(end - (log_.data() + at + 4));
                        qToLittleEndian(quint32(bytes), log_.data() + at);
                        log_.resize(at + 4 + bytes);
                        maxBytes_ = std::max<quint32>(maxBytes_, quint32(bytes));
                        break;
                    }
                    // The failed value's room must go before widen(), which walks the log entry by
                    // entry and would take it for a value.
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
        // The held values are added a second time, now under the guessed kind. They were already
        // counted when they were held, hence the reset of count_. A second call finds the kind
        // settled and does nothing.
        std::vector<QVariant> held = std::move(held_);
        kind_ = guessKind(held);
        count_ = 0;
        for (const QVariant& v : held) add(v);
    }

    AdtgColumn plan() const {
        AdtgColumn c;
        c.name = name_;
        // All columns are written as nullable, so each has a bit in the presence map and the bit
        // number equals the column index. TablegramWriter::add and finish() rely on that.
        c.flags = kFlagNullable | kFlagMayBeNull;
        switch (kind_) {
            case AdtgKind::Integer:
                c.type = wideInteger_ ? adtgtype::I8 : adtgtype::I4;
                break;
            case AdtgKind::Real:
                // A column keeps exact decimals as long as one scale holds all its values, and
                // otherwise falls back to plain doubles. Precision 19 matches the digits of a
                // 64-bit count.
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
                // At least 1, so a column of nothing but empty values still has a length.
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
                // The log spends 4 bytes on each count; they are exchanged for the file's prefix.
                // Two texts of 3 and 5 bytes take 16 bytes in the log and 16 - 8 + 2 = 10 in the
                // file. This must agree with writeNext byte for byte, as finish() makes room from
                // it.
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
        // Reads at at_ and moves it by the logged size, which often differs from the written one:
        // a Numeric takes 8 bytes in the log and 19 in the file.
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
                // Narrowing loses nothing, since plan() chooses I4 only when all values fit 32
                // bits.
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
                // 12.34 at scale 2 becomes 1234, written as precision, scale, sign 1, then the
                // magnitude in 8 bytes and 8 zero bytes: the layout numericValue reads.
                const qint64 m = std::llround(read<double>(p) * kPowerOf10[c.scale]);
                out[0] = char(quint8(c.precision));
                out[1] = char(quint8(c.scale));
                out[2] = m < 0 ? 0 : 1;
                // The sign stands in its own byte, so the magnitude is written. Negating as
                // unsigned avoids signed overflow.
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
        // Copied because a value in the log may lie at any address, aligned for T or not.
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // The scale of a real column once d joins it: the least one at or above the column's that
    // holds d and, when it grows, every value before d too; -1 when none does.
    int realScale(double d) const {
        // With 1.5 logged at scale 1, adding 0.25 tries scale 2; 1.5 holds there as 150, so 2 is
        // returned. Earlier values are looked at only when the scale grows, since they already
        // hold at the current one. If a large earlier value passes the 64-bit bound at the new
        // scale, the next scales are tried until none is left.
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
        // The switch lasts: later values of the column go straight to putWide. The counts in the
        // log mean characters from here on, where they meant bytes before.
        gbk_ = false;
        std::string narrow;
        narrow.swap(log_);
        QString s;
        for (size_t at = 0; at < narrow.size();) {
            const quint32 n = qFromLittleEndian<quint32>(narrow.data() + at);
            Gbk::instance().decode(narrow.data() + at + 4, n, s);
            putWide(s);
            at += 4 + n;
        }
    }

    QString name_;
    AdtgKind kind_;
    // The values one after the other, without the NULLs: 8 bytes for integers and reals, 16 for
    // dates, 1 for booleans, and for bytes and text a 4-byte count before the data.
    std::string log_;
    size_t at_ = 0;               // where writeNext reads
    size_t count_ = 0;            // values logged
    std::vector<QVariant> held_;  // values of a column of open kind, until it is settled
    bool wideInteger_ = false;
    // The decimal places that hold all real values so far, or -1 once no scale does.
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
            // These kinds count as values even when empty, so an empty string is written as empty
            // text and not as NULL.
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
    // The descriptors carry the number of columns in 16 bits.
    if (columns.empty() || columns.size() > 0xFFFF)
        throw AdtgError(QStringLiteral("列的个数不正确"));
    d_->tableName = tableName;
    d_->columns.reserve(columns.size());
    for (const auto& [name, kind] : columns) d_->columns.emplace_back(name, kind);
    // One bit per column, rounded up to whole bytes: 9 columns take 2.
    d_->presenceBytes = (columns.size() + 7) / 8;
}

TablegramWriter::~TablegramWriter() = default;

void TablegramWriter::add(const std::vector<QVariant>& row) {
    if (row.size() != d_->columns.size())
        throw AdtgError(QStringLiteral("列的个数不正确"));
    // The map starts with all bits clear, that is all NULL, and a value sets its own: column 9
    // sets 0x40 in the second byte. NULLs are not logged, so the map alone tells finish() which
    // logs have a value for the row.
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
    // A token and a presence map for each row, and one byte for the end token. With 2 columns and
    // 3 rows that is 3 * (1 + 1) + 1 = 7 bytes before any value.
    size_t body = d_->rows * (1 + d_->presenceBytes) + 1;
    for (ColumnLog& log : d_->columns) {
        // settle() has to come before plan(), which would otherwise plan a column of open kind as
        // text with nothing in its log.
        log.settle();
        plans.push_back(log.plan());
        body += log.writtenSize(plans.back());
    }
    const size_t columns = plans.size();

    Writer w;
    w.out.reserve(qsizetype(512 + columns * 64 + 4 * size_t(d_->tableName.size()) + body));
    w.u8(kTokenHeader);
    // The size of the rest of the header: three letters and the four bytes after them.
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
    // Without a table name no table descriptor is written, and this count has to say so, as the
    // reader expects exactly that many.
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
    // The buffer gets its full length here and must not be resized while out points into it.
    w.out.resize(head + qsizetype(body));
    char* out = w.out.data() + head;
    const char* presence = d_->presence.data();
    for (size_t r = 0; r < d_->rows; ++r, presence += d_->presenceBytes) {
        *out++ = char(kTokenOriginalRow);
        std::memcpy(out, presence, d_->presenceBytes);
        out += d_->presenceBytes;
        // writeNext is called only for set bits, in the order in which add() logged the values,
        // and this keeps every column's log in step with the rows.
        for (size_t i = 0; i < columns; ++i)
            if (bitSet(presence, int(i)))
                d_->columns[i].writeNext(out, plans[i]);
    }
    *out++ = char(kTokenDone);
    // Catches a writtenSize() that disagrees with writeNext(), before a tablegram with a wrong
    // length can be handed out.
    if (out != w.out.constData() + w.out.size())
        throw AdtgError(QStringLiteral("文件长度计算错误"));
    return w.out;
}

void TablegramWriter::save(const QString& path) {
    // The bytes are made before the file is opened. QSaveFile writes to a temporary file and
    // replaces the target only in commit(), so a failure leaves an existing file as it was.
    const QByteArray bytes = finish();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AdtgError(QStringLiteral("文件不能写入：") + path + QStringLiteral("，") + file.errorString());
}

struct TablegramReader::State {
    // Both Readers below point into these bytes, so they are kept as long as the state.
    QByteArray bytes;
    QString tableName;
    std::vector<AdtgColumn> columns;
    // presenceBytes covers the nullable columns only and serves original rows; mapBytes covers all
    // columns and serves the two maps of inserted rows.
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
            // Counts the nullable columns, because only they have a bit. If the first column is
            // not nullable and the second is, the second has bit 0; the first is read without
            // asking the map.
            int n = 0;
            for (size_t i = 0; i < ncols; ++i) {
                const AdtgColumn& c = columns[i];
                if (c.flags & (kFlagNullable | kFlagMayBeNull))
                    if (!bitSet(presence, n++)) {
                        absent(i);
                        continue;
                    }
                value(i);
            }
        } else if (token == kTokenInsertRow) {
            // Here both maps have a bit for each column. A value follows only where the first map
            // has the bit set and the second has not; otherwise the column is NULL and takes no
            // bytes.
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

TablegramReader::TablegramReader(const QByteArray& bytes) : d_(std::make_unique<State>()) {
    // Kept first, so that the Readers point into the state's own byte array and not into the
    // caller's.
    d_->bytes = bytes;
    Reader r(reinterpret_cast<const uchar*>(d_->bytes.constData()), size_t(d_->bytes.size()));
    if (r.u8() != kTokenHeader)
        refuse(QStringLiteral("不是数据表文件"));
    const quint8 headerSize = r.u8();
    if (headerSize < 7)
        refuse(QStringLiteral("文件头不正确"));
    // The whole stated size is consumed, so a longer header does not shift what follows; its extra
    // bytes are not looked at.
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
    // The fields read below add up to 33 bytes: 18 + 1 + 5 * 2 + 4.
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
        // The body gets a Reader of its own: fields left unread at its end are ignored, and a
        // field running past it is refused.
        Reader e = r.element(r.u16());
        e.u16();
        const QString original = e.lps();
        e.lps();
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
    // Builds the code page tables now, so a system without that conversion throws here instead of
    // in the middle of the rows.
    Gbk::instance();
    d_->presenceBytes = size_t(nullable + 7) / 8;
    d_->mapBytes = (d_->columns.size() + 7) / 8;

    // Every row is measured once here, so a cut or malformed file is refused before a value is used.
    d_->body = r;
    // Leaves at the end token only. A file cut short runs out of bytes and is refused by need().
    for (;;) {
        const quint8 token = r.u8();
        if (token == kTokenDone)
            break;
        d_->readRow(r, token, nullptr);
        ++d_->rows;
    }
    if (r.left() != 0)
        refuse(QStringLiteral("结束标记之后还有数据"));
    // A stated count of 0 is not held against the rows found; any other must match.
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
    // After the last row it keeps returning false until rewind(), and leaves row as the last call
    // filled it.
    if (d_->done)
        return false;
    const quint8 token = d_->cursor.u8();
    if (token == kTokenDone) {
        d_->done = true;
        return false;
    }
    // Sizes were checked by the constructor, but a value may still be refused here for its
    // content, as with an impossible date. The caller's row is overwritten in place, so a caller
    // who keeps rows has to copy or move them out.
    d_->readRow(d_->cursor, token, &row);
    return true;
}

void TablegramReader::rewind() {
    // The start of the rows was saved as a Reader, so going back is a copy; nothing is measured
    // again.
    d_->cursor = d_->body;
    d_->done = false;
}

AdtgTable readTablegram(const QByteArray& bytes) {
    TablegramReader reader(bytes);
    AdtgTable table;
    table.tableName = reader.tableName();
    table.columns = reader.columns();
    // The constructor has counted the rows, so the vector grows once. Each row is moved into the
    // table, and next() sizes the emptied one again.
    table.rows.reserve(reader.rows());
    std::vector<QVariant> row;
    while (reader.next(row)) table.rows.push_back(std::move(row));
    return table;
}

QByteArray loadTablegramBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AdtgError(QStringLiteral("文件不能打开：") + path);
    // The whole file is held in memory, as the reader works on one byte array.
    return file.readAll();
}

AdtgTable loadTablegramFile(const QString& path) {
    return readTablegram(loadTablegramBytes(path));
}

QByteArray writeTablegram(const QString& tableName, const std::vector<std::pair<QString, AdtgKind>>& columns,
                          const std::vector<std::vector<QVariant>>& rows) {
    // Rows are logged first and the bytes are made in finish(), so the caller's rows need not
    // outlive this call.
    TablegramWriter writer(tableName, columns);
    for (const auto& row : rows) writer.add(row);
    return writer.finish();
}

void saveTablegramFile(const QString& path, const QString& tableName,
                       const std::vector<std::pair<QString, AdtgKind>>& columns,
                       const std::vector<std::vector<QVariant>>& rows) {
    // A row of the wrong length or an unreadable date throws while rows are added, before save()
    // opens the file.
    TablegramWriter writer(tableName, columns);
    for (const auto& row : rows) writer.add(row);
    writer.save(path);
}

}  // namespace torva::platform
