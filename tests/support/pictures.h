#pragma once
// Small pictures for the tests of stored photos.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace torva::test {

// A 16 x 16 JPEG of one colour.
inline QByteArray jpegOf(Qt::GlobalColor color) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

}  // namespace torva::test
