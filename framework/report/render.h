#pragma once
// A rendered report: its pages as lists of positioned items in millimetres. One rendering feeds
// the screen preview, the printer, PDF files and spreadsheets alike, and can be saved and
// loaded again by the preview.
#include "framework/report/reporttemplate.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <vector>

class QPainter;

namespace torva::report {

struct RenderItem {
    enum class Kind { Text, Line, Fill, Image, Bars };
    Kind kind = Kind::Text;
    QRectF rect;  // on the page, millimetres
    // Text
    QString text;
    QFont font;     // point size as printed
    int flags = 0;  // Qt alignment and word-wrap flags
    QColor color = Qt::black;
    // Line: from rect's top left to its bottom right; width in millimetres
    double lineWidth = 0.2;
    // Image
    QImage image;
    bool keepAspect = true;
    // Bars: rectangles within rect, millimetres on the page
    std::vector<QRectF> bars;
};

struct RenderedPage {
    std::vector<RenderItem> items;
};

struct RenderedReport {
    PageSettings page;
    std::vector<RenderedPage> pages;

    // The preview keeps rendered reports in files of their own (.trp).
    QByteArray toJson() const;
    static RenderedReport fromJson(const QByteArray& json);  // throws ReportError
};

// The font of a report text. Han characters the family lacks come from the simplified Chinese
// face, so a Chinese report never prints in the Japanese forms the fallback might pick.
QFont reportFont(const FontSpec& spec);

// Paints one page with pxPerMm device pixels to the millimetre, the page's top left at origin.
void paintPage(QPainter& painter, const RenderedPage& page, double pxPerMm, const QPointF& origin = {});

}  // namespace torva::report
