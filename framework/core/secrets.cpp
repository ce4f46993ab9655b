/*
 * Enciphers and deciphers credentials with one key file per deployment. Both directions get the
 * key through readKey, which asks SecretKeyPath where it lies and reads it anew on each call. The
 * mark at the front of a stored text decides whether DecipherSecret has anything to undo.
 */
#include "framework/core/secrets.h"

#include "framework/core/Udm.h"
#include "framework/core/inifile.h"
#include "framework/db/dberror.h"

#include <sodium.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace torva::core {

namespace {

const QString kCipherMark = QStringLiteral("sb1:");

QByteArray readKey(const Tdm& dm) {
    const QString path = SecretKeyPath(dm);
    QFile file(path);
    QByteArray key;
    // Asks for one byte more than a key has, so a file that is too long shows up as a wrong size
    // instead of being cut to fit. A file that cannot be opened leaves key empty and is refused by
    // the same test.
    if (file.open(QIODevice::ReadOnly))
        key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != int(crypto_secretbox_KEYBYTES))
        throw db::RefusedError(QStringLiteral("缺少密钥文件 ") + path +
                               QStringLiteral("，凭据不能加密保存或读取！"));
    return key;
}

}  // namespace

QString SecretKeyPath(const Tdm& dm) {
    const QString ini = dm.iniPath();
    const QString iniFolder = QFileInfo(ini).absolutePath();
    const QString set = IniFile(ini).readString(QStringLiteral("SECRET"), QStringLiteral("KEYFILE"));
    // A relative KEYFILE counts from the folder of the ini file, not from the working directory;
    // an absolute one is taken as it is.
    if (!set.isEmpty())
        return QDir(iniFolder).absoluteFilePath(set);
    // As torva-db init places it: beside the data folder of the embedded databases, else beside sys.ini.
    const db::ConnectionSettings s = dm.linkSettings();
    const QString base =
        s.engine() == db::Engine::SQLite ? QFileInfo(s.sqliteFolder()).absolutePath() : iniFolder;
    return QDir(base).filePath(QStringLiteral("secret.key"));
}

QString EncipherSecret(const Tdm& dm, const QString& plain) {
    // Empty text stays empty without a mark, so a blank credential needs no key file.
    if (plain.isEmpty())
        return {};
    if (sodium_init() < 0)
        throw db::RefusedError(QStringLiteral("加密库初始化失败"));
    const QByteArray key = readKey(dm);
    const QByteArray message = plain.toUtf8();
    // Layout: 24 bytes of nonce, 16 of authentication tag, then as many bytes as the message; 5
    // bytes of text make a box of 45. DecipherSecret cuts at the same places.
    QByteArray box(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // The nonce is fresh for each call and must never repeat under one key, so equal texts give
    // different stored strings.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(
        nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
        quint64(message.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    return kCipherMark + QString::fromLatin1(box.toBase64());
}

QString DecipherSecret(const Tdm& dm, const QString& stored) {
    // A string typed into the table before enciphering came in is still plain text.
    if (!stored.startsWith(kCipherMark))
        return stored;
    if (sodium_init() < 0)
        throw db::RefusedError(QStringLiteral("加密库初始化失败"));
    const QByteArray key = readKey(dm);
    const QByteArray box = QByteArray::fromBase64(stored.mid(kCipherMark.size()).toLatin1());
    const int head = int(crypto_secretbox_NONCEBYTES);
    QByteArray message(qMax(0, box.size() - head - int(crypto_secretbox_MACBYTES)), '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // The size test must come first: with fewer than 40 bytes there is no full nonce and tag to
    // read. A box that was altered fails the tag check and ends in the same refusal as a wrong
    // key.
    if (box.size() < head + int(crypto_secretbox_MACBYTES) ||
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + head,
                                   quint64(box.size() - head), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        throw db::RefusedError(QStringLiteral("凭据无法解密，密钥文件与加密时的不一致！"));
    return QString::fromUtf8(message);
}

}  // namespace torva::core
