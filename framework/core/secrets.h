#pragma once
// Credentials the program must replay to other systems (plant databases, other plants' servers,
// the FTP server) are kept enciphered: "sb1:" + base64 of nonce and secretbox, under the key file
// of the deployment (setting SECRET/KEYFILE of sys.ini, else secret.key where torva-db init puts
// it). Without the key file both directions refuse with a db::RefusedError naming the file.
#include <QString>

namespace torva::core {

class Tdm;

QString SecretKeyPath(const Tdm& dm);
QString EncipherSecret(const Tdm& dm, const QString& plain);
// A stored text without the mark is still plain (typed before enciphering came in).
QString DecipherSecret(const Tdm& dm, const QString& stored);

}  // namespace torva::core
