#pragma once
// Barcodes drawn with zint: the bars of a symbol as rectangles, in the symbol's own module units,
// so a report scales them to its object's box without losing sharpness.
#include <QRectF>
#include <QString>
#include <vector>

namespace torva::report {

struct BarcodeShape {
    std::vector<QRectF> bars;     // dark modules; light is the background
    QSizeF size;                  // of the whole symbol, in modules
    bool twoDimensional = false;  // scaled alike in both directions
    QString error;                // why the data cannot be encoded; no bars then
};

// symbology: code128, code39, ean13, qrcode, datamatrix or pdf417 (see ReportObject).
BarcodeShape encodeBarcode(const QString& symbology, const QString& data);

}  // namespace torva::report
