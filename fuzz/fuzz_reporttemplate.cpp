// The report template reader on any bytes: a template is read whole or refused with
// TemplateError, and one read, written and read again is the same template. It then renders
// without data (every band at most once, so a page at most per band) and its first page paints.
#include "framework/report/engine.h"
#include "fuzz/fuzzsupport.h"

#include <QImage>
#include <QPainter>

using namespace torva::report;
using torva::fuzz::require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    torva::fuzz::startQt<QGuiApplication>();  // fonts, pictures
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Report report;
    try {
        report.loadTemplateBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const TemplateError&) {
        return 0;
    }
    const ReportTemplate& t = report.reportTemplate;
    try {
        require(ReportTemplate::fromJson(t.toJson()) == t, "a template written reads back the same");
    } catch (const TemplateError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        torva::fuzz::broken("a written template reads back");
    }
    RenderedReport rendered;
    try {
        rendered = report.render();
    } catch (const ReportError&) {
        return 0;
    }
    require(!rendered.pages.empty() && rendered.pages.size() <= t.bands.size() + 1,
            "without data a report has a page, and at most one more per band");
    QImage page(int(t.page.pageWidth()), int(t.page.pageHeight()), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    paintPage(painter, rendered.pages.front(), 1.0);
    return 0;
}
