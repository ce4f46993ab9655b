#include "framework/core/gbk.h"

#include <iconv.h>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace torva::core {

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// Opening a converter loads a module, so each thread keeps its pair; a handle is never shared
// between threads because iconv keeps state in it.
iconv_t converter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("no character converter from ") + from + " to " + to);
    return cd;
}

// The whole input through cd, refused (false) when any of it has no form in the target code.
bool convertWhole(iconv_t cd, const char* in, size_t n, QByteArray& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.resize(qsizetype(n * 4 + 8));
    char* src = const_cast<char*>(in);  // iconv's signature is not const-correct
    char* dst = out.data();
    size_t left = n, room = size_t(out.size());
    if (iconv(cd, &src, &left, &dst, &room) == size_t(-1))
        return false;
    if (iconv(cd, nullptr, nullptr, &dst, &room) == size_t(-1))
        return false;
    out.resize(out.size() - qsizetype(room));
    return true;
}

iconv_t encoder() {
    thread_local const IconvHandle handle(converter("GBK", "UTF-8"));
    iconv(handle.get(), nullptr, nullptr, nullptr, nullptr);
    return handle.get();
}

iconv_t decoder() {
    thread_local const IconvHandle handle(converter("UTF-8", "GBK"));
    iconv(handle.get(), nullptr, nullptr, nullptr, nullptr);
    return handle.get();
}

// Length of the UTF-8 sequence that starts with lead (the input comes from QString, so it is well formed).
qsizetype utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Runs the whole input through cd; onBad appends the replacement for the unconvertible
// sequence at in and returns how many input bytes it covers.
template <typename OnBad>
QByteArray convert(iconv_t cd, const QByteArray& input, qsizetype growth, OnBad onBad) {
    QByteArray out;
    out.resize(input.size() * growth + 16);
    char* in = const_cast<char*>(input.constData());  // iconv's signature is not const-correct
    size_t inLeft = static_cast<size_t>(input.size());
    qsizetype used = 0;
    while (inLeft > 0) {
        char* dst = out.data() + used;
        size_t outLeft = static_cast<size_t>(out.size() - used);
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
        used = dst - out.data();
        if (rc != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL (a sequence cut short at the end): replace and go on.
        out.resize(used);
        const qsizetype skip =
            std::min<qsizetype>(onBad(out, static_cast<unsigned char>(*in)), static_cast<qsizetype>(inLeft));
        in += skip;
        inLeft -= static_cast<size_t>(skip);
        used = out.size();
        out.resize(used + static_cast<qsizetype>(inLeft) * growth + 16);
    }
    out.resize(used);
    return out;
}

}  // namespace

GbkTable::GbkTable() : back_(65536, 0) {
    const IconvHandle cv(converter("UTF-16LE", "GBK"));
    QByteArray utf16;
    auto one = [&](const char* in, size_t n) -> char16_t {
        if (!convertWhole(cv.get(), in, n, utf16) || utf16.size() != 2)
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

const GbkTable& GbkTable::instance() {
    static const GbkTable table;
    return table;
}

bool GbkTable::decode(const char* p, size_t n, QString& out) const {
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

char* GbkTable::encode(QStringView s, char* d) const {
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

char* GbkTable::encodeUtf8(const char* p, size_t n, char* d, size_t& chars) const {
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
            u = char32_t(b & 0x0F) << 12 | char32_t(uchar(p[i + 1]) & 0x3F) << 6 | (uchar(p[i + 2]) & 0x3F);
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

bool GbkTable::put(quint16 code, char*& d) {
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

// Both directions try the table first: text it takes whole comes out as iconv gives it (the table
// is iconv's, code by code), and only text with something to replace goes through iconv itself.
QByteArray toGbk(const QString& text) {
    if (text.isEmpty())
        return {};
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    if (const char* end = GbkTable::instance().encode(text, out.data())) {
        out.truncate(end - out.constData());
        return out;
    }
    return convert(encoder(), text.toUtf8(), 1, [](QByteArray& out, unsigned char lead) {
        out.append('?');
        return utf8Length(lead);
    });
}

QString fromGbk(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    QString text;
    if (GbkTable::instance().decode(bytes.constData(), size_t(bytes.size()), text))
        return text;
    // One bad byte is skipped at a time, so an ASCII byte after a bad lead byte survives.
    return QString::fromUtf8(convert(decoder(), bytes, 3, [](QByteArray& out, unsigned char) {
        out.append("\xEF\xBF\xBD");
        return qsizetype(1);
    }));
}

}  // namespace torva::core
