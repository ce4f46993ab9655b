#pragma once
// GBK is the byte encoding of the configuration files and of the older data this program shares
// with the machines on site; toGbk and fromGbk, and for the transfer files the strict tables beneath
// them (GbkTable), are the only way text crosses that boundary.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <vector>

namespace torva::core {

// Characters GBK cannot hold become '?'; the conversion never fails on content.
// Throws std::runtime_error only when the system has no GBK converter (a broken installation).
QByteArray toGbk(const QString& text);

// Invalid or truncated GBK bytes become U+FFFD and decoding goes on after them.
// Throws std::runtime_error only when the system has no GBK converter (a broken installation).
QString fromGbk(const QByteArray& bytes);

// Code page 936 as two tables built once through iconv: every one- and two-byte code to its
// character, and back. Converting is then a lookup per character, not an iconv call; toGbk and
// fromGbk take this path and fall back to iconv only for text it refuses. Each function refuses
// rather than replaces, as a transfer file needs.
class GbkTable {
public:
    // Throws std::runtime_error when the system has no GBK converter (a broken installation).
    static const GbkTable& instance();
    // False when the bytes are no text of code page 936.
    // out's storage is reused when it is large enough and not shared.
    bool decode(const char* p, size_t n, QString& out) const;
    // s at d, which has room for twice its length; the end of the bytes, or nullptr when a
    // character has no form in code page 936.
    char* encode(QStringView s, char* d) const;
    // UTF-8 text at d, which has room for n bytes, counting its characters into `chars`; the end
    // of the bytes, or nullptr unless the text is well-formed, of the basic plane only and every
    // character has a code page 936 form (such text is left to QString's own decoding).
    char* encodeUtf8(const char* p, size_t n, char* d, size_t& chars) const;

private:
    GbkTable();
    static bool put(quint16 code, char*& d);

    char16_t single_[128] = {};
    char16_t double_[126 * 191] = {};
    std::vector<quint16> back_;
};

}  // namespace torva::core
