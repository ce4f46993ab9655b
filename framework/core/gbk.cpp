#include "framework/core/gbk.h"

#include <iconv.h>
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

QByteArray toGbk(const QString& text) {
    if (text.isEmpty())
        return {};
    return convert(encoder(), text.toUtf8(), 1, [](QByteArray& out, unsigned char lead) {
        out.append('?');
        return utf8Length(lead);
    });
}

QString fromGbk(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    // One bad byte is skipped at a time, so an ASCII byte after a bad lead byte survives.
    return QString::fromUtf8(convert(decoder(), bytes, 3, [](QByteArray& out, unsigned char) {
        out.append("\xEF\xBF\xBD");
        return qsizetype(1);
    }));
}

}  // namespace torva::core
