#include "framework/report/output.h"

#include "framework/ui/messages.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <xlsxwriter.h>

#include <map>
#include <set>

namespace torva::report {

namespace {

std::function<void(QPrinter&)>& printerSetup() {
    static std::function<void(QPrinter&)> setup;
    return setup;
}

void paintAll(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& report, int from, int to) {
    const double pxPerMm = device.logicalDpiX() / 25.4;
    bool first = true;
    for (int i = from; i <= to; ++i) {
        if (!first && !device.newPage())
            throw ReportError(QStringLiteral("打印机拒绝了新的一页"));
        first = false;
        paintPage(painter, report.pages[size_t(i)], pxPerMm);
    }
}

struct Workbook {
    lxw_workbook* book;
    ~Workbook() {
        if (book)
            workbook_close(book);
    }
};

void check(lxw_error error, const QString& path) {
    if (error != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("文件无法写入：") + path + QStringLiteral("（") +
                          QString::fromUtf8(lxw_strerror(error)) + QStringLiteral("）"));
}

// A text that reads as a number without losing anything: no leading zeros ("007" stays text).
bool asNumber(const QString& text, double* value) {
    static const QRegularExpression plain(QStringLiteral(R"(^-?(0|[1-9]\d{0,14})(\.\d+)?$)"));
    static const QRegularExpression grouped(QStringLiteral(R"(^-?[1-9]\d{0,2}(,\d{3})+(\.\d+)?$)"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch() && !grouped.match(t).hasMatch())
        return false;
    bool ok = false;
    *value = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
    return ok;
}

}  // namespace

QPageLayout pageLayoutOf(const PageSettings& page) {
    const QPageSize size(QSizeF(page.width, page.height), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(page.left, page.top, page.right, page.bottom), QPageLayout::Millimeter);
}

PageSettings pageSettingsOf(const QPageLayout& layout, const PageSettings& base) {
    PageSettings p = base;
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    p.width = size.width();
    p.height = size.height();
    switch (layout.pageSize().id()) {
        case QPageSize::A3:
            p.applyPaper(QStringLiteral("A3"));
            break;
        case QPageSize::A4:
            p.applyPaper(QStringLiteral("A4"));
            break;
        case QPageSize::A5:
            p.applyPaper(QStringLiteral("A5"));
            break;
        case QPageSize::B5:
            p.applyPaper(QStringLiteral("B5"));
            break;
        case QPageSize::Letter:
            p.applyPaper(QStringLiteral("Letter"));
            break;
        default:
            p.paper = QStringLiteral("Custom");
    }
    p.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    p.left = m.left();
    p.top = m.top();
    p.right = m.right();
    p.bottom = m.bottom();
    return p;
}

void writePdf(const RenderedReport& report, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Torva"));
    QPageLayout layout = pageLayoutOf(report.page);
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("文件无法写入：") + path);
    if (!report.pages.empty())
        paintAll(painter, writer, report, 0, int(report.pages.size()) - 1);
    if (!painter.end())
        throw ReportError(QStringLiteral("文件无法写入：") + path);
}

void writeXlsx(const RenderedReport& report, const QString& path) {
    // Rows by their top on the page (to the half millimetre), columns by their left edge (to the
    // millimetre) across all pages, so a list printed over many pages stays one table.
    std::set<int> lefts;
    for (const RenderedPage& p : report.pages)
        for (const RenderItem& it : p.items)
            if (it.kind == RenderItem::Kind::Text)
                lefts.insert(qRound(it.rect.left()));
    std::map<int, int> columnOf;
    for (int x : lefts) columnOf.emplace(x, int(columnOf.size()));

    const QByteArray file = path.toLocal8Bit();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    Workbook wb{workbook_new_opt(file.constData(), &options)};
    if (!wb.book)
        throw ReportError(QStringLiteral("文件无法写入：") + path);
    lxw_worksheet* sheet = workbook_add_worksheet(wb.book, nullptr);
    int previous = -1;
    for (int x : lefts) {
        if (previous >= 0)
            check(worksheet_set_column(sheet, lxw_col_t(columnOf[previous]), lxw_col_t(columnOf[previous]),
                                       qMax(2.0, (x - previous) / 2.2), nullptr),
                  path);
        previous = x;
    }
    lxw_row_t row = 0;
    for (const RenderedPage& p : report.pages) {
        std::map<int, std::map<int, QString>> cells;  // row key -> column -> text
        for (const RenderItem& it : p.items) {
            if (it.kind != RenderItem::Kind::Text || it.text.isEmpty())
                continue;
            QString& cell = cells[qRound(it.rect.top() * 2)][columnOf[qRound(it.rect.left())]];
            cell = cell.isEmpty() ? it.text : cell + QLatin1Char(' ') + it.text;
        }
        for (const auto& [key, columns] : cells) {
            for (const auto& [column, text] : columns) {
                double number = 0;
                if (asNumber(text, &number))
                    check(worksheet_write_number(sheet, row, lxw_col_t(column), number, nullptr), path);
                else
                    check(worksheet_write_string(sheet, row, lxw_col_t(column), text.toUtf8().constData(), nullptr),
                          path);
            }
            ++row;
        }
    }
    lxw_workbook* book = wb.book;
    wb.book = nullptr;
    check(workbook_close(book), path);
}

void setPrinterSetup(std::function<void(QPrinter&)> setup) {
    printerSetup() = std::move(setup);
}

bool printRendered(const RenderedReport& report, bool showDialog, QWidget* parent) {
    if (report.pages.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report.page));
    printer.setFromTo(1, int(report.pages.size()));
    if (printerSetup())
        printerSetup()(printer);
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("dlgPrint"));
        dialog.setMinMax(1, int(report.pages.size()));
        if (ui::runModal(dialog) != QDialog::Accepted)
            return false;
    } else if (printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::defaultPrinter().isNull()) {
        ui::warning(QStringLiteral("没有可用的打印机"));
        return false;
    }
    int from = 0, to = int(report.pages.size()) - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qBound(0, printer.fromPage() - 1, to);
        to = qBound(from, printer.toPage() - 1, to);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("打印机无法打印：") + printer.printerName());
    paintAll(painter, printer, report, from, to);
    if (!painter.end())
        throw ReportError(QStringLiteral("打印机无法打印：") + printer.printerName());
    return true;
}

bool editPageSettings(PageSettings& page, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    if (printerSetup())
        printerSetup()(printer);
    printer.setPageLayout(pageLayoutOf(page));
    QPageSetupDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPageSetup"));
    if (ui::runModal(dialog) != QDialog::Accepted)
        return false;
    const PageSettings chosen = pageSettingsOf(printer.pageLayout(), page);
    if (chosen.left + chosen.right >= chosen.pageWidth() || chosen.top + chosen.bottom >= chosen.pageHeight())
        return false;
    const bool changed = !(chosen == page);
    page = chosen;
    return changed;
}

}  // namespace torva::report
