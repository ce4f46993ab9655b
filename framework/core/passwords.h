#pragma once
// User passwords: Argon2id hashes in the libsodium string format.
#include <QString>

namespace torva::core {

QString hashPassword(const QString& password);

struct PasswordCheck {
    bool ok = false;
    bool needsRehash = false;  // the stored value was still the typed password
};
// A stored hash is verified; a stored value that is not a hash is compared as typed text.
PasswordCheck checkPassword(const QString& stored, const QString& typed);

}  // namespace torva::core
