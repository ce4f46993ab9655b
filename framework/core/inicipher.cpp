#include "framework/core/inicipher.h"

#include "framework/core/gbk.h"

#include <QRandomGenerator>

namespace torva::core {

namespace {

// The key bytes and the cycle length. The cycle length is that of the key as passed, so the
// usual empty key keeps it at 0 and every byte meets the first key byte.
struct CipherKey {
    QByteArray bytes;
    qsizetype cycle = 0;

    explicit CipherKey(const QString& key)
        : bytes(toGbk(key.isEmpty() ? iniCipherKey() : key)), cycle(toGbk(key).size()) {}

    // Steps position i (1-based) and returns the key byte there.
    int next(qsizetype& i) const {
        i = i < cycle ? i + 1 : 1;
        return bytes.isEmpty() ? 0 : static_cast<unsigned char>(bytes[i - 1]);
    }
};

void appendHexByte(QString& out, int value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out.append(QLatin1Char(digits[(value >> 4) & 0xF]));
    out.append(QLatin1Char(digits[value & 0xF]));
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

}  // namespace

QString defaultIniCipherKey() {
    return QStringLiteral("Derud   Zirav");
}

QString iniCipherKey() {
    const QString fromEnv = qEnvironmentVariable("TORVA_INI_CIPHER_KEY");
    return fromEnv.isEmpty() ? defaultIniCipherKey() : fromEnv;
}

QString encryptIniBytes(const QByteArray& plain, const QString& key, quint8 firstByte) {
    const CipherKey k(key);
    QString out;
    out.reserve(2 + 2 * plain.size());
    int prev = firstByte;
    appendHexByte(out, prev);
    qsizetype i = 0;
    for (const char ch : plain) {
        const int b = static_cast<unsigned char>(ch);
        prev = ((prev + b) % 255) ^ k.next(i);
        appendHexByte(out, prev);
    }
    return out;
}

QByteArray decryptIniBytes(const QString& hex, const QString& key) {
    // A value edited by hand into something that is not hex text deciphers to nothing rather
    // than to garbage.
    for (const QChar c : hex)
        if (hexValue(c) < 0)
            return {};
    if (hex.size() <= 2)
        return {};
    const CipherKey k(key);
    QByteArray plain;
    plain.reserve(hex.size() / 2);
    int prev = hexValue(hex[0]) * 16 + hexValue(hex[1]);
    qsizetype i = 0;
    // A lone trailing digit is ignored, as the established reader does.
    for (qsizetype p = 2; p + 1 < hex.size(); p += 2) {
        const int c = hexValue(hex[p]) * 16 + hexValue(hex[p + 1]);
        const int x = c ^ k.next(i);
        plain.append(static_cast<char>(prev < x ? x - prev : x - prev + 255));
        prev = c;
    }
    return plain;
}

QString encryptIniText(const QString& text, const QString& key, quint8 firstByte) {
    return encryptIniBytes(toGbk(text), key, firstByte);
}

QString encryptIniText(const QString& text, const QString& key) {
    return encryptIniText(text, key, static_cast<quint8>(QRandomGenerator::global()->bounded(256)));
}

QString decryptIniText(const QString& hex, const QString& key) {
    return fromGbk(decryptIniBytes(hex, key));
}

}  // namespace torva::core
