/*
 * Turns passwords into self-describing hash strings and checks typed ones against what is stored.
 * checkPassword chooses the comparison by the prefix of the stored text, and through needsRehash
 * tells the caller when to store the result of hashPassword instead.
 */
#include "framework/core/passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace torva::core {

namespace {

void initSodium() {
    // sodium_init returns 1 when it has already run, so repeated calls are fine and only a
    // negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

bool isHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

}  // namespace

QString hashPassword(const QString& password) {
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

PasswordCheck checkPassword(const QString& stored, const QString& typed) {
    if (isHash(stored)) {
        initSodium();
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        return {crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0, false};
    }
    // Only the stored side is trimmed: "abc " in the table matches a typed "abc", but not the
    // other way round.
    const bool ok = stored.trimmed() == typed;
    return {ok, ok};
}

}  // namespace torva::core
