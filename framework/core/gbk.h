#pragma once
// GBK is the byte encoding of the configuration files and of the older data this program shares
// with the machines on site; these two functions are the only way text crosses that boundary.
#include <QByteArray>
#include <QString>

namespace torva::core {

// Characters GBK cannot hold become '?'; the conversion never fails on content.
// Throws std::runtime_error only when the system has no GBK converter (a broken installation).
QByteArray toGbk(const QString& text);

// Invalid or truncated GBK bytes become U+FFFD and decoding goes on after them.
// Throws std::runtime_error only when the system has no GBK converter (a broken installation).
QString fromGbk(const QByteArray& bytes);

}  // namespace torva::core
