#pragma once
// The tablegram's format as both directions of the codec read it: element tokens, column flags,
// the sizes of the fixed types and code page 936 as tables. Private to the codec's two files.
#include "framework/platform/adtg.h"

#include <iconv.h>
#include <QtEndian>
#include <vector>

namespace torva::platform::adtg {

constexpr quint8 kTokenHeader = 0x01, kTokenHandlerOptions = 0x02, kTokenResultDescriptor = 0x03,
                 kTokenTableDescriptor = 0x05, kTokenColumnDescriptor = 0x06, kTokenOriginalRow = 0x07,
                 kTokenChangeRow = 0x0A, kTokenDeleteRow = 0x0C, kTokenInsertRow = 0x0D, kTokenDone = 0x0F,
                 kTokenResultContext = 0x10;
constexpr quint32 kFlagFixed = 0x10, kFlagNullable = 0x20, kFlagMayBeNull = 0x40, kFlagChapter = 0x2000;
constexpr quint16 kTypeChapter = 0x88;
constexpr quint16 kVariantTrue = 0xFFFF;
// The class identifier every tablegram's handler options carry.
constexpr unsigned char kRecordSetGuid[16] = {0xB6, 0x92, 0xF2, 0x3F, 0x04, 0xB2, 0xCF, 0x11,
                                              0x8D, 0x23, 0x00, 0xAA, 0x00, 0x5F, 0xFE, 0x58};

// One conversion direction of iconv, opened once for a whole file.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw AdtgError(QStringLiteral("代码页 936 的转换不可用"));
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // False when the input has no form in the target code.
    bool convert(const char* in, size_t n, QByteArray& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(qsizetype(n * 4 + 8));
        char* src = const_cast<char*>(in);
        char* dst = out.data();
        size_t left = n, room = size_t(out.size());
        if (iconv(cd_, &src, &left, &dst, &room) == size_t(-1))
            return false;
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
        static const Gbk table;
        return table;
    }
    // False when the bytes are no text of code page 936.
    // out's storage is reused when it is large enough and not shared.
    bool decode(const char* p, size_t n, QString& out) const {
        out.resize(qsizetype(n));
        QChar* d = out.data();
        qsizetype k = 0;
        for (size_t i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(p[i]);
            if (b < 0x80) {
                d[k++] = QChar(b);
                continue;
            }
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
            if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (uchar(p[i + 1]) & 0xC0) == 0x80) {
                u = char32_t(b & 0x1F) << 6 | (uchar(p[i + 1]) & 0x3F);
                i += 2;
            } else if (b >= 0xE0 && b <= 0xEF && i + 2 < n && (uchar(p[i + 1]) & 0xC0) == 0x80 &&
                       (uchar(p[i + 2]) & 0xC0) == 0x80) {
                u = char32_t(b & 0x0F) << 12 | char32_t(uchar(p[i + 1]) & 0x3F) << 6 |
                    (uchar(p[i + 2]) & 0x3F);
                i += 3;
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
        Iconv cv("UTF-16LE", "CP936");
        QByteArray utf16;
        auto one = [&](const char* in, size_t n) -> char16_t {
            if (!cv.convert(in, n, utf16) || utf16.size() != 2)
                return 0;
            return char16_t(qFromLittleEndian<quint16>(utf16.constData()));
        };
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char in = char(b);
            single_[b - 0x80] = one(&in, 1);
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

inline size_t fixedSize(quint16 type) {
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

inline bool isVariable(quint16 type) {
    return type == adtgtype::Bytes || type == adtgtype::Str || type == adtgtype::WStr;
}

// 10 to the power of a scale the writer uses (0 to 9), exactly as std::pow gives them.
inline constexpr double kPowerOf10[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

inline bool bitSet(const char* map, int bit) {
    return (static_cast<unsigned char>(map[bit / 8]) >> (7 - bit % 8)) & 1;
}

}  // namespace torva::platform::adtg
