/*
 * Encodes a text with zint and hands back the dark rectangles of the resulting vector drawing. The
 * kind is looked up by its exact name first, then the data is encoded, then the rectangles are
 * copied, so the shape does not depend on the zint symbol. Every refusal returns early with error
 * set and no bars.
 */
#include "framework/report/barcode.h"

#include <zint.h>

#include <memory>

namespace torva::report {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

struct Kind {
    const char* name;
    int symbology;
    bool twoD;
};
const Kind kKinds[] = {{"code128", BARCODE_CODE128, false},      {"code39", BARCODE_CODE39, false},
                       {"ean13", BARCODE_EANX, false},           {"qrcode", BARCODE_QRCODE, true},
                       {"datamatrix", BARCODE_DATAMATRIX, true}, {"pdf417", BARCODE_PDF417, false}};

}  // namespace

BarcodeShape encodeBarcode(const QString& symbology, const QString& data) {
    BarcodeShape shape;
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (symbology == QLatin1String(k.name))
            kind = &k;
    if (!kind) {
        shape.error = QStringLiteral("未知的条码类型：") + symbology;
        return shape;
    }
    if (data.isEmpty()) {
        shape.error = QStringLiteral("条码内容为空");
        return shape;
    }
    // The deleter frees the symbol, with its vector, on each return path.
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        shape.error = QStringLiteral("条码无法生成");
        return shape;
    }
    symbol->symbology = kind->symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;  // the report writes the text itself, in the object's font
    symbol->whitespace_width = 0;
    const QByteArray bytes = data.toUtf8();
    // The length goes in bytes of the UTF-8 text, not characters, and UNICODE_MODE tells zint to
    // read it as UTF-8.
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
    // Return codes below ZINT_ERROR are warnings: the symbol exists and is used.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        shape.error = QStringLiteral("条码无法生成：") + QString::fromUtf8(symbol->errtxt);
        return shape;
    }
    shape.twoDimensional = kind->twoD;
    shape.size = QSizeF(symbol->vector->width, symbol->vector->height);
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour < 0 || r->colour == 7)  // foreground or black
            shape.bars.emplace_back(r->x, r->y, r->width, r->height);
    return shape;
}

}  // namespace torva::report
