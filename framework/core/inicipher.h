#pragma once
// The cipher of secret values (server address, login, password) in the configuration files.
// It is kept bit for bit as the files already in the field were written, quirks included:
// every byte is chained to the previous cipher byte modulo 255, and callers pass an empty key,
// so only the first character of the key text ever takes part.
#include <QByteArray>
#include <QString>

namespace torva::core {

// The key text the files in the field were enciphered with.
QString defaultIniCipherKey();
// The key is a setting (TORVA_INI_CIPHER_KEY) defaulting to the established text.
QString iniCipherKey();

// Hex text: two digits of a random first byte, then two per GBK byte of text.
// An empty key means iniCipherKey(), used through its first character only.
QString encryptIniText(const QString& text, const QString& key);
// The same with the first byte fixed, for reproducible output.
QString encryptIniText(const QString& text, const QString& key, quint8 firstByte);
// Text back from encryptIniText's output; anything that is not hex text gives the empty text.
QString decryptIniText(const QString& hex, const QString& key);

// The cipher on raw bytes, without the GBK step.
QString encryptIniBytes(const QByteArray& plain, const QString& key, quint8 firstByte);
QByteArray decryptIniBytes(const QString& hex, const QString& key);

}  // namespace torva::core
