#pragma once
// JPEG pictures decoded with libjpeg-turbo into QImage, for pictures the program carries as
// resources and pictures read from files or database fields.
#include <QByteArray>
#include <QImage>

namespace torva::platform {

// Decodes JPEG bytes (baseline or progressive, grey, YCbCr or RGB) into an RGB888 image. Bytes that
// are not a JPEG, a colour model libjpeg cannot turn into RGB (CMYK), or a picture of more than
// maxPixels pixels give a null image; nothing is thrown. A truncated file libjpeg can recover from
// decodes as far as its data goes, as the usual viewers show it.
QImage decodeJpeg(const QByteArray& data, qint64 maxPixels = 64LL * 1024 * 1024);

}  // namespace torva::platform
