/*
 * Sends a rendered report to a PDF, a spreadsheet or a printer, and edits page settings. PDF and
 * printer share one painting loop, and a PDF file is opened again after painting to correct the
 * codes in its text maps. The spreadsheet does no painting: it rebuilds a table from the positions
 * of the text items. Failed output is thrown as ReportError, while a cancelled dialog or an absent
 * printer makes printing return false. The printer setup hook is shared by the whole process and
 * is consulted on each print of a report with pages.
 */
#include "framework/report/output.h"

#include "framework/ui/messages.h"

#include <xlsxwriter.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace torva::report {

namespace {

// Holds the hook in a local static, created on first use and empty until one is set. Returning a
// reference lets the same function serve reading and replacing.
std::function<void(QPrinter&)>& printerSetup() {
    static std::function<void(QPrinter&)> setup;
    return setup;
}

// Paints the pages from and to inclusive, counted from 0. The device already has its first page
// when painting begins, so newPage() is called only between pages: 2 to 4 needs two calls.
void paintAll(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& report, int from, int to) {
    // The same scale serves both directions; 600 dots per inch give about 23.6 per millimetre.
    const double pxPerMm = device.logicalDpiX() / 25.4;
    bool first = true;
    for (int i = from; i <= to; ++i) {
        if (!first && !device.newPage())
            throw ReportError(QStringLiteral("打印机拒绝了新的一页"));
        first = false;
        paintPage(painter, report.pages[size_t(i)], pxPerMm);
    }
}

// Closes the workbook when an exception leaves writeXlsx. Closing also frees it, so book must be
// cleared before anyone else closes it.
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

// Qt names each glyph in a PDF's text map by the lowest code point the font gives it. CJK fonts
// give the radicals (U+2E80 to U+2FDF) the glyphs of the ideographs, so 水泥 would copy, search
// and extract as ⽔泥. The ideographs a report printed tell which radical stands for which: the
// radical whose glyph is the ideograph's in the faces the report uses.
using RadicalFixes = QHash<ushort, ushort>;

// Collects the characters printed, then for each font family maps glyphs to radicals and looks up
// the glyph of every collected character. The result leads from the radical's code to the
// ideograph's.
RadicalFixes radicalFixes(const RenderedReport& report) {
    QSet<char16_t> chars;
    QSet<QString> families{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")};
    for (const RenderedPage& p : report.pages)
        for (const RenderItem& it : p.items) {
            if (it.kind != RenderItem::Kind::Text)
                continue;
            // Starts above the radical blocks, so a radical in the text is not collected itself.
            // Surrogates are left out because the fixes hold single 16-bit codes.
            for (QChar c : it.text)
                if (c.unicode() >= 0x3400 && !c.isSurrogate())
                    chars.insert(c.unicode());
            for (const QString& f : it.font.families()) families.insert(f);
        }
    RadicalFixes fixes;
    if (chars.isEmpty())
        return fixes;
    for (const QString& family : families) {
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        if (!raw.isValid())
            continue;
        QHash<quint32, ushort> radicalOf;
        for (ushort r = 0x2E80; r <= 0x2FDF; ++r) {
            // Glyph 0 means that the font lacks the character; accepting it would tie all absent
            // radicals to one another.
            const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(r)));
            if (g.size() == 1 && g[0] != 0)
                radicalOf.insert(g[0], r);
        }
        for (char16_t c : chars) {
            const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(c)));
            // The first ideograph found for a radical keeps it; later characters and families do
            // not replace it.
            if (g.size() == 1 && radicalOf.contains(g[0]) && !fixes.contains(radicalOf[g[0]]))
                fixes.insert(radicalOf[g[0]], c);
        }
    }
    return fixes;
}

// Overwrites exactly four hex digits, so the length never changes: 2F54, the radical for water,
// becomes 6C34, the ideograph 水. Returns false and leaves the digits alone when there is no fix
// for them.
bool mendCode(char* hex, const RadicalFixes& fixes) {
    bool ok = false;
    const uint code = QByteArray(hex, 4).toUInt(&ok, 16);
    if (!ok || !fixes.contains(ushort(code)))
        return false;
    const QByteArray mended = QByteArray::number(fixes[ushort(code)], 16).toUpper().rightJustified(4, '0');
    memcpy(hex, mended.constData(), 4);
    return true;
}

// The destinations of one line of a bfchar or bfrange section: <src> <dst>, <lo> <hi> [<d>...],
// or <lo> <hi> <d>, where a range start is mended only for a single code.
bool mendLine(char* line, qsizetype length, bool range, const RadicalFixes& fixes) {
    // One entry per bracketed code, in order, pointing at its first hex digit. Codes that are not
    // four digits long are null, so an index still tells source from destination.
    std::vector<char*> codes;
    for (qsizetype i = 0; i < length; ++i)
        if (line[i] == '<') {
            // Counted from the opening bracket, so four digits put the closing one at 5.
            const qsizetype end = QByteArrayView(line + i, length - i).indexOf('>');
            if (end < 0)
                break;
            codes.push_back(end == 5 ? line + i + 1 : nullptr);  // other lengths keep their place
            i += end;
        }
    bool changed = false;
    // The first code of a bfchar line names the glyph and must stay; only the second is text.
    if (!range)
        return codes.size() == 2 && codes[1] && mendCode(codes[1], fixes);
    if (QByteArrayView(line, length).contains('[')) {
        // The first two codes are the bounds of the range, so destinations start at index 2.
        for (size_t k = 2; k < codes.size(); ++k)
            if (codes[k])
                changed |= mendCode(codes[k], fixes);
    } else if (codes.size() == 3 && codes[0] && codes[1] && codes[2] && memcmp(codes[0], codes[1], 4) == 0) {
        // In a longer range the following codes count up from this one, so changing it would shift
        // them all.
        changed = mendCode(codes[2], fixes);
    }
    return changed;
}

// The text maps are plain text in the file and the ideograph's code is as long as the radical's,
// so they are mended in place and no offset of the file moves.
void mendPdfTextMaps(const QString& path, const RadicalFixes& fixes) {
    // Without fixes the file is not even opened.
    if (fixes.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw ReportError(QStringLiteral("文件无法写入：") + path);
    QByteArray pdf = file.readAll();
    bool changed = false;
    qsizetype at = 0;
    // Visits each text map in turn. Only lines inside a bfchar or bfrange section are changed; the
    // rest of the file passes through as read.
    while ((at = pdf.indexOf("begincmap", at)) >= 0) {
        const qsizetype end = pdf.indexOf("endcmap", at);
        if (end < 0)
            break;
        qsizetype line = at;
        bool inChar = false, inRange = false;
        while (line < end) {
            qsizetype next = pdf.indexOf('\n', line);
            if (next < 0 || next > end)
                next = end;
            const QByteArrayView text(pdf.constData() + line, next - line);
            // The opening line carries a count before the keyword, as in "12 beginbfchar", hence
            // endsWith here and startsWith for the closing line.
            if (text.endsWith("beginbfchar"))
                inChar = true;
            else if (text.startsWith("endbfchar"))
                inChar = false;
            else if (text.endsWith("beginbfrange"))
                inRange = true;
            else if (text.startsWith("endbfrange"))
                inRange = false;
            else if (inChar || inRange)
                changed |= mendLine(pdf.data() + line, next - line, inRange, fixes);
            line = next + 1;
        }
        // Continues behind the map just handled, so the search always moves forward.
        at = end;
    }
    // The whole buffer goes back over the old content. As its length is unchanged, nothing has to
    // be cut off.
    if (changed && (!file.seek(0) || file.write(pdf) != pdf.size()))
        throw ReportError(QStringLiteral("文件无法写入：") + path);
}

// A text that reads as a number without losing anything: no leading zeros ("007" stays text).
bool asNumber(const QString& text, double* value) {
    // At most 15 digits before the point, which a double holds exactly; a 16-digit code stays
    // text.
    static const QRegularExpression plain(QStringLiteral(R"(^-?(0|[1-9]\d{0,14})(\.\d+)?$)"));
    // Commas must stand in groups of three: "1,234.50" is read as 1234.5, while "1,23" stays text.
    static const QRegularExpression grouped(QStringLiteral(R"(^-?[1-9]\d{0,2}(,\d{3})+(\.\d+)?$)"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch() && !grouped.match(t).hasMatch())
        return false;
    bool ok = false;
    *value = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
    return ok;
}

}  // namespace

// Width and height go in as stored, unrotated, and the orientation turns the sheet. Fuzzy matching
// lets a size close to a standard paper count as that paper.
QPageLayout pageLayoutOf(const PageSettings& page) {
    const QPageSize size(QSizeF(page.width, page.height), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(page.left, page.top, page.right, page.bottom), QPageLayout::Millimeter);
}

void writePdf(const RenderedReport& report, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Torva"));
    QPageLayout layout = pageLayoutOf(report.page);
    // Items are placed from the paper's edge and already include the report's margins, so margins
    // on the device would shift everything a second time.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("文件无法写入：") + path);
    if (!report.pages.empty())
        paintAll(painter, writer, report, 0, int(report.pages.size()) - 1);
    // Ending the painter completes the file, which the step below then reads and corrects.
    if (!painter.end())
        throw ReportError(QStringLiteral("文件无法写入：") + path);
    mendPdfTextMaps(path, radicalFixes(report));
}

void writeXlsx(const RenderedReport& report, const QString& path) {
    // Rows by their top on the page (to the half millimetre), columns by their left edge (to the
    // millimetre) across all pages, so a list printed over many pages stays one table.
    std::set<int> lefts;
    // A sorted set, so columns are numbered from left to right. Left edges of 10, 45 and 80 become
    // columns 0, 1 and 2.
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
    // A column is as wide as the distance to the next edge, converted to the library's character
    // units: edges at 10 and 54 give 44 / 2.2 = 20. The last column has no next edge and keeps the
    // default width.
    for (int x : lefts) {
        if (previous >= 0)
            check(worksheet_set_column(sheet, lxw_col_t(columnOf[previous]), lxw_col_t(columnOf[previous]),
                                       qMax(2.0, (x - previous) / 2.2), nullptr),
                  path);
        previous = x;
    }
    // Runs on across the pages. Together with the sorted row keys this writes rows in rising
    // order, which constant_memory requires.
    lxw_row_t row = 0;
    for (const RenderedPage& p : report.pages) {
        std::map<int, std::map<int, QString>> cells;  // row key -> column -> text
        for (const RenderItem& it : p.items) {
            if (it.kind != RenderItem::Kind::Text || it.text.isEmpty())
                continue;
            // Tops of 20.1 and 20.2 mm both round to key 40 and share a row. Texts that fall into
            // the same cell are joined with a space instead of replacing each other.
            QString& cell = cells[qRound(it.rect.top() * 2)][columnOf[qRound(it.rect.left())]];
            cell = cell.isEmpty() ? it.text : cell + QLatin1Char(' ') + it.text;
        }
        for (const auto& [key, columns] : cells) {
            for (const auto& [column, text] : columns) {
                double number = 0;
                if (asNumber(text, &number))
                    check(worksheet_write_number(sheet, row, lxw_col_t(column), number, nullptr), path);
                else
                    check(worksheet_write_string(sheet, row, lxw_col_t(column), text.toUtf8().constData(),
                                                 nullptr),
                          path);
            }
            // One sheet row per distinct height, so blank space on the page leaves no empty rows.
            ++row;
        }
    }
    // Taken from the guard first, since the guard would close it again and discard the result.
    // Closing finishes the file, so its error has to be checked.
    lxw_workbook* book = wb.book;
    wb.book = nullptr;
    check(workbook_close(book), path);
}

// Replaces any earlier hook; an empty function removes it.
void setPrinterSetup(std::function<void(QPrinter&)> setup) {
    printerSetup() = std::move(setup);
}

bool printRendered(const RenderedReport& report, bool showDialog, QWidget* parent) {
    // The page ranges below count on at least one page.
    if (report.pages.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // Makes the origin the paper's edge, as the item positions expect.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report.page));
    printer.setFromTo(1, int(report.pages.size()));
    // Runs after the defaults and before the dialog, so it can change any of them, such as sending
    // the output to a PDF file.
    if (printerSetup())
        printerSetup()(printer);
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("dlgPrint"));
        dialog.setMinMax(1, int(report.pages.size()));
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("确定"));
            if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
                cancel->setText(QStringLiteral("取消"));
        }
        if (ui::runModal(dialog) != QDialog::Accepted)
            return false;
    } else if (printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::defaultPrinter().isNull()) {
        // Reached only without the dialog, and only for output to a real printer; a hook that
        // chose PDF output needs none.
        ui::warning(QStringLiteral("没有可用的打印机"));
        return false;
    }
    int from = 0, to = int(report.pages.size()) - 1;
    // Pages are counted from 1 in the printer and from 0 here. With 5 pages, a choice of 2 to 9
    // gives from 1 and to 4. The end never falls before the start, so at least one page is
    // painted.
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
    // The output may have become a PDF file through the hook or the dialog; its text maps then
    // need the same correction as in writePdf.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        mendPdfTextMaps(printer.outputFileName(), radicalFixes(report));
    return true;
}

// True only when the dialog was accepted with settings that differ, so accepting unchanged values
// counts as no change.
bool editPageSettings(PageSettings& page, QWidget* parent) {
    TfrmPageSetup dialog(page, parent);
    if (ui::runModal(dialog) != QDialog::Accepted)
        return false;
    const PageSettings chosen = dialog.page();
    const bool changed = !(chosen == page);
    page = chosen;
    return changed;
}

// Works on a copy, so the caller's settings stay as they are until page() is read after
// acceptance.
TfrmPageSetup::TfrmPageSetup(const PageSettings& page, QWidget* parent) : QDialog(parent), base_(page) {
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("页面设置"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Creates one number field and stores it through the reference. The range is set before the
    // value, because the default maximum of 99.99 would cut a width of 210.
    auto number = [&](QDoubleSpinBox*& e, const QString& name, const QString& label, double value,
                      double max) {
        e = new QDoubleSpinBox(this);
        e->setObjectName(name);
        e->setDecimals(1);
        e->setRange(0, max);
        e->setSuffix(QStringLiteral(" mm"));
        e->setValue(value);
        form->addRow(label, e);
    };
    cbPaper = new QComboBox(this);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    for (const char* name : {"A3", "A4", "A5", "B5", "Letter"})
        cbPaper->addItem(QLatin1String(name), QLatin1String(name));
    cbPaper->addItem(QStringLiteral("自定义"), QStringLiteral("Custom"));
    // A paper name missing from the list selects the last entry, so the custom entry must stay
    // last.
    const int paper = cbPaper->findData(page.paper);
    cbPaper->setCurrentIndex(paper >= 0 ? paper : cbPaper->count() - 1);
    form->addRow(QStringLiteral("纸张："), cbPaper);
    number(edtWidth, QStringLiteral("edtWidth"), QStringLiteral("宽度："), page.width, 5000);
    number(edtHeight, QStringLiteral("edtHeight"), QStringLiteral("高度："), page.height, 5000);
    cbOrientation = new QComboBox(this);
    cbOrientation->setObjectName(QStringLiteral("cbOrientation"));
    cbOrientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    cbOrientation->setCurrentIndex(page.landscape ? 1 : 0);
    form->addRow(QStringLiteral("方向："), cbOrientation);
    number(edtLeft, QStringLiteral("edtLeft"), QStringLiteral("左边距："), page.left, 500);
    number(edtTop, QStringLiteral("edtTop"), QStringLiteral("上边距："), page.top, 500);
    number(edtRight, QStringLiteral("edtRight"), QStringLiteral("右边距："), page.right, 500);
    number(edtBottom, QStringLiteral("edtBottom"), QStringLiteral("下边距："), page.bottom, 500);
    // Connected after the first selection, so opening the dialog does not overwrite a stored size.
    // A known paper fills and locks both size fields; the custom entry keeps their values and
    // unlocks them.
    connect(cbPaper, &QComboBox::currentIndexChanged, this, [this] {
        PageSettings p;
        const bool known = p.applyPaper(cbPaper->currentData().toString());
        if (known) {
            edtWidth->setValue(p.width);
            edtHeight->setValue(p.height);
        }
        edtWidth->setEnabled(!known);
        edtHeight->setEnabled(!known);
    });
    // Sets the starting state by hand, as the handler above has not run yet.
    edtWidth->setEnabled(cbPaper->currentData().toString() == QLatin1String("Custom"));
    edtHeight->setEnabled(edtWidth->isEnabled());
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Starts from the settings given at construction, so whatever has no field here is carried over
// unchanged.
PageSettings TfrmPageSetup::page() const {
    PageSettings p = base_;
    p.paper = cbPaper->currentData().toString();
    p.width = edtWidth->value();
    p.height = edtHeight->value();
    p.landscape = cbOrientation->currentIndex() == 1;
    p.left = edtLeft->value();
    p.top = edtTop->value();
    p.right = edtRight->value();
    p.bottom = edtBottom->value();
    return p;
}

// Refuses sizes below 10 mm and margins that leave no room, equality included: 100 and 110 on a
// page 210 wide are rejected. The dialog then stays open with the entries kept.
void TfrmPageSetup::accept() {
    const PageSettings p = page();
    if (p.width < 10 || p.height < 10 || p.left + p.right >= p.pageWidth() ||
        p.top + p.bottom >= p.pageHeight()) {
        ui::warning(QStringLiteral("页边距超出了纸张"));
        return;
    }
    QDialog::accept();
}

}  // namespace torva::report
