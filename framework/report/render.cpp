/*
 * Builds report fonts, paints a page of positioned items, and stores a whole report as JSON and
 * reads it back. Item rectangles are in millimetres from the page's corner, and paintPage() scales
 * them, so the same page can be drawn at different sizes. toJson() and fromJson() are a pair: the
 * kind names, the keys and the order of the rectangle numbers have to agree between them.
 * fromJson() fills a local report, so a ReportError thrown midway leaves the caller with nothing
 * half-read.
 */
#include "framework/report/render.h"

#include <QBuffer>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace torva::report {

namespace {

constexpr char16_t kRenderedFormat[] = u"torva-rendered-report";

QJsonArray rectJson(const QRectF& r) {
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

QRectF rectOf(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    // toArray() gives an empty array for a missing or mistyped value, so that case is refused here
    // as well.
    if (a.size() != 4)
        throw ReportError(QStringLiteral("报表文件已损坏"));
    return QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
}

// These words go into saved files. fromJson() refuses an unknown one, so a new kind needs a branch
// there too, and renaming one makes existing files unreadable.
const char* kindName(RenderItem::Kind k) {
    switch (k) {
        case RenderItem::Kind::Text:
            return "text";
        case RenderItem::Kind::Line:
            return "line";
        case RenderItem::Kind::Fill:
            return "fill";
        case RenderItem::Kind::Image:
            return "image";
        case RenderItem::Kind::Bars:
            return "bars";
    }
    return "text";
}

}  // namespace

// The program font's family is looked up once, at the first call, so a later change of the
// application font has no effect here. The two Noto families serve characters that the first one
// lacks.
QFont reportFont(const FontSpec& spec) {
    QFont f;
    // The program font as resolved, not its alias, so Latin text keeps the Latin face.
    static const QString program = QFontInfo(QFont()).family();
    f.setFamilies({spec.family.isEmpty() ? program : spec.family, QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("Noto Serif CJK SC")});
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

// Draws the items in list order, so later ones cover earlier ones. origin is in device units and
// is added after scaling: with origin 12, 12 and 4 px per mm, an item at 10, 20 mm starts at 52,
// 92.
void paintPage(QPainter& painter, const RenderedPage& page, double pxPerMm, const QPointF& origin) {
    const auto map = [&](const QRectF& r) {
        return QRectF(origin.x() + r.x() * pxPerMm, origin.y() + r.y() * pxPerMm, r.width() * pxPerMm,
                      r.height() * pxPerMm);
    };
    // Points scale with the device: a font of n points keeps n points on paper and zooms on screen.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // At 96 dpi and zoom 2, pxPerMm is about 7.56 and the factor is 2, so 12 pt is drawn as 24 pt.
    // Where pxPerMm equals dpi / 25.4, the factor is 1 and sizes stay as they are.
    const double fontScale = 25.4 * pxPerMm / (dpi > 0 ? dpi : 96);
    QFont current;
    bool fontSet = false;
    painter.save();
    for (const RenderItem& item : page.items) {
        switch (item.kind) {
            case RenderItem::Kind::Text: {
                // current holds the item's unscaled font, as the painter's own is scaled and may
                // not compare equal. fontSet covers the first text, whose font may equal a default
                // QFont and would otherwise not be set.
                if (!fontSet || !(item.font == current)) {
                    current = item.font;
                    QFont f = item.font;
                    f.setPointSizeF(qMax(0.5, item.font.pointSizeF() * fontScale));
                    painter.setFont(f);
                    fontSet = true;
                }
                painter.setPen(item.color);
                painter.drawText(map(item.rect), item.flags, item.text);
                break;
            }
            case RenderItem::Kind::Line: {
                QPen pen(item.color);
                // A 0.1 mm line at 3.78 px per mm would be 0.38 px wide and is raised to 0.5, so
                // thin rules do not fade away when zoomed out.
                pen.setWidthF(qMax(0.5, item.lineWidth * pxPerMm));
                pen.setCapStyle(Qt::SquareCap);
                painter.setPen(pen);
                const QRectF r = map(item.rect);
                // The line is the rectangle's diagonal: zero height makes it horizontal, zero
                // width vertical.
                painter.drawLine(QLineF(r.topLeft(), r.bottomRight()));
                break;
            }
            case RenderItem::Kind::Fill:
                painter.fillRect(map(item.rect), item.color);
                break;
            case RenderItem::Kind::Image: {
                if (item.image.isNull())
                    break;
                QRectF r = map(item.rect);
                if (item.keepAspect) {
                    // Fits the picture inside the rectangle and centres it: 200 x 100 pixels in a
                    // 60 x 60 area become 60 x 30, moved down by 15.
                    const QSizeF s = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    r = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                               s.width(), s.height());
                }
                painter.drawImage(r, item.image);
                break;
            }
            case RenderItem::Kind::Bars:
                // The bars carry their own page positions in mm; item.rect plays no part in
                // drawing them.
                for (const QRectF& bar : item.bars) painter.fillRect(map(bar), item.color);
                break;
        }
    }
    painter.restore();
}

QByteArray RenderedReport::toJson() const {
    QJsonArray pageArray;
    for (const RenderedPage& p : pages) {
        QJsonArray items;
        for (const RenderItem& it : p.items) {
            // HexArgb keeps the alpha; the plain name() would drop it and translucent fills would
            // come back solid.
            QJsonObject o{{QStringLiteral("kind"), QLatin1String(kindName(it.kind))},
                          {QStringLiteral("rect"), rectJson(it.rect)},
                          {QStringLiteral("color"), it.color.name(QColor::HexArgb)}};
            switch (it.kind) {
                case RenderItem::Kind::Text:
                    o.insert(QStringLiteral("text"), it.text);
                    o.insert(QStringLiteral("font"), it.font.toString());
                    o.insert(QStringLiteral("flags"), it.flags);
                    break;
                case RenderItem::Kind::Line:
                    o.insert(QStringLiteral("lineWidth"), it.lineWidth);
                    break;
                case RenderItem::Kind::Fill:
                    break;
                case RenderItem::Kind::Image: {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    // A null image writes nothing, so the field becomes an empty string, reads
                    // back as a null image and is skipped by paintPage().
                    it.image.save(&buffer, "PNG");
                    o.insert(QStringLiteral("image"), QString::fromLatin1(png.toBase64()));
                    o.insert(QStringLiteral("keepAspect"), it.keepAspect);
                    break;
                }
                case RenderItem::Kind::Bars: {
                    QJsonArray bars;
                    for (const QRectF& b : it.bars) bars.append(rectJson(b));
                    o.insert(QStringLiteral("bars"), bars);
                    break;
                }
            }
            items.append(o);
        }
        pageArray.append(items);
    }
    // The template writer produces the page block, matching the template reader used in
    // fromJson(). A template with just its page set is written out, and the page object is taken
    // from the result.
    ReportTemplate pageOnly;
    pageOnly.page = page;
    const QJsonObject pageJson =
        QJsonDocument::fromJson(pageOnly.toJson()).object().value(QStringLiteral("page")).toObject();
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QString::fromUtf16(kRenderedFormat)},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("page"), pageJson},
                                     {QStringLiteral("pages"), pageArray}})
        .toJson(QJsonDocument::Compact);
}

RenderedReport RenderedReport::fromJson(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QJsonObject root = doc.object();
    // Unparsable input gives a document that is not an object, and a missing version reads as 0,
    // so both end here.
    if (!doc.isObject() ||
        root.value(QStringLiteral("format")).toString() != QString::fromUtf16(kRenderedFormat) ||
        root.value(QStringLiteral("version")).toInt() != 1)
        throw ReportError(QStringLiteral("不是已生成的报表文件"));
    RenderedReport r;
    // The page block is read by the template reader, with its checks.
    QJsonObject wrapper{{QStringLiteral("format"), QStringLiteral("torva-report")},
                        {QStringLiteral("version"), 1},
                        {QStringLiteral("page"), root.value(QStringLiteral("page"))}};
    r.page = ReportTemplate::fromJson(QJsonDocument(wrapper).toJson()).page;
    // A missing pages array gives a report without pages, not an error.
    for (const QJsonValue& pv : root.value(QStringLiteral("pages")).toArray()) {
        RenderedPage page;
        for (const QJsonValue& iv : pv.toArray()) {
            const QJsonObject o = iv.toObject();
            RenderItem it;
            const QString kind = o.value(QStringLiteral("kind")).toString();
            it.rect = rectOf(o.value(QStringLiteral("rect")));
            it.color = QColor(o.value(QStringLiteral("color")).toString());
            if (kind == QLatin1String("text")) {
                it.kind = RenderItem::Kind::Text;
                it.text = o.value(QStringLiteral("text")).toString();
                it.font.fromString(o.value(QStringLiteral("font")).toString());
                it.flags = o.value(QStringLiteral("flags")).toInt();
            } else if (kind == QLatin1String("line")) {
                it.kind = RenderItem::Kind::Line;
                it.lineWidth = o.value(QStringLiteral("lineWidth")).toDouble();
            } else if (kind == QLatin1String("fill")) {
                it.kind = RenderItem::Kind::Fill;
            } else if (kind == QLatin1String("image")) {
                it.kind = RenderItem::Kind::Image;
                // Data that cannot be read as PNG gives a null image instead of an error.
                it.image = QImage::fromData(
                    QByteArray::fromBase64(o.value(QStringLiteral("image")).toString().toLatin1()), "PNG");
                it.keepAspect = o.value(QStringLiteral("keepAspect")).toBool(true);
            } else if (kind == QLatin1String("bars")) {
                it.kind = RenderItem::Kind::Bars;
                for (const QJsonValue& b : o.value(QStringLiteral("bars")).toArray())
                    it.bars.push_back(rectOf(b));
            } else {
                // One unknown kind rejects the whole file, so an item is not dropped unnoticed.
                throw ReportError(QStringLiteral("报表文件已损坏"));
            }
            page.items.push_back(std::move(it));
        }
        r.pages.push_back(std::move(page));
    }
    return r;
}

}  // namespace torva::report
