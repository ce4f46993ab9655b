/*
 * Shows a rendered report in a dialog, one page at a time. The state is report_, page_, zoom_ and
 * found_; actions that change it end in refresh(), which brings the label, the buttons and the
 * view in line. PageView keeps no state of its own and reads the dialog's when it paints. Page
 * positions are in millimetres, and pxPerMm() turns them into pixels. Toolbar actions run inside
 * guarded(), so their errors end as a message box.
 */
#include "framework/report/preview.h"

#include "framework/report/filechooser.h"
#include "framework/report/output.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace torva::report {

namespace {

const char16_t kFitWidth[] = u"页宽";
const char16_t kWholePage[] = u"整页";

}  // namespace

// Paints the current page on white paper, with the text last found marked.
class TfrmReportPreview::PageView : public QWidget {
public:
    explicit PageView(TfrmReportPreview& owner) : QWidget(nullptr), owner_(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QSize sizeHint() const override {
        const PageSettings& p = owner_.report_.page;
        const double f = owner_.pxPerMm();
        // A4 portrait at 96 dpi and zoom 1 has about 3.78 px per mm, so 210 x 297 mm gives 794 x
        // 1123 px, plus 12 px on each side: 818 x 1147.
        return QSize(qRound(p.pageWidth() * f) + 2 * kGap, qRound(p.pageHeight() * f) + 2 * kGap);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // WA_OpaquePaintEvent keeps Qt from clearing the widget first, so this fill has to cover
        // all of it.
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const PageSettings& p = owner_.report_.page;
        const double f = owner_.pxPerMm();
        const QRectF paper(kGap, kGap, p.pageWidth() * f, p.pageHeight() * f);
        painter.fillRect(paper.translated(3, 3), Qt::black);
        painter.fillRect(paper, Qt::white);
        if (owner_.page_ < 0 || owner_.page_ >= owner_.pageCount())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const RenderedPage& page = owner_.report_.pages[size_t(owner_.page_)];
        paintPage(painter, page, f, paper.topLeft());
        const auto [fp, fi] = owner_.found_;
        // found_ starts as {-1, -1}, so fi is checked before it serves as an index. The mark goes
        // on after the page, and its alpha of 90 out of 255 lets the text show through.
        if (fp == owner_.page_ && fi >= 0 && fi < int(page.items.size())) {
            const QRectF r = page.items[size_t(fi)].rect;
            painter.fillRect(
                QRectF(paper.x() + r.x() * f, paper.y() + r.y() * f, r.width() * f, r.height() * f),
                QColor(255, 200, 0, 90));
        }
    }

private:
    static constexpr int kGap = 12;
    TfrmReportPreview& owner_;
};

// Keeps exceptions from leaving a slot, since Qt's event loop must not be unwound by one.
// ReportError has its own branch for message(); other standard exceptions show what(), read as
// UTF-8.
template <class F>
void TfrmReportPreview::guarded(F&& f) {
    try {
        f();
    } catch (const ReportError& e) {
        ui::warning(e.message());
    } catch (const std::exception& e) {
        ui::warning(QString::fromUtf8(e.what()));
    }
}

TfrmReportPreview::TfrmReportPreview(RenderedReport report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)) {
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(4, 4, 4, 4);
    // Fills in the member pointer passed by reference and appends the button to the bar, so the
    // order of the calls below is the order on screen.
    auto button = [&](QToolButton*& b, const QString& name, const QString& text,
                      std::function<void()> action) {
        b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, action] { guarded(action); });
    };
    cbZoom = new QComboBox(bar);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                      QStringLiteral("150%"), QStringLiteral("200%"), QString::fromUtf16(kFitWidth),
                      QString::fromUtf16(kWholePage)});
    // Entry 2 is 100%, matching the initial zoom_ of 1.0. It is chosen before the signal is
    // connected, because cbZoomChange() uses scroll_, which is still null here.
    cbZoom->setCurrentIndex(2);
    tools->addWidget(new QLabel(QStringLiteral("缩放："), bar));
    tools->addWidget(cbZoom);
    connect(cbZoom, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { cbZoomChange(); }); });
    button(btnFirst, QStringLiteral("btnFirst"), QStringLiteral("首页"), [this] { setCurrentPage(0); });
    button(btnPrior, QStringLiteral("btnPrior"), QStringLiteral("上一页"),
           [this] { setCurrentPage(page_ - 1); });
    lblPage = new QLabel(bar);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    tools->addWidget(lblPage);
    button(btnNext, QStringLiteral("btnNext"), QStringLiteral("下一页"),
           [this] { setCurrentPage(page_ + 1); });
    button(btnLast, QStringLiteral("btnLast"), QStringLiteral("末页"),
           [this] { setCurrentPage(pageCount() - 1); });
    tools->addSpacing(12);
    button(btnOpen, QStringLiteral("btnOpen"), QStringLiteral("打开"), [this] { btnOpenClick(); });
    button(btnSave, QStringLiteral("btnSave"), QStringLiteral("保存"), [this] { btnSaveClick(); });
    button(btnPrint, QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] { btnPrintClick(); });
    edtFind = new QLineEdit(bar);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setMaximumWidth(140);
    tools->addWidget(edtFind);
    button(btnFind, QStringLiteral("btnFind"), QStringLiteral("查找"), [this] { btnFindClick(); });
    connect(edtFind, &QLineEdit::returnPressed, this, [this] { guarded([this] { btnFindClick(); }); });
    button(btnPageSetup, QStringLiteral("btnPageSetup"), QStringLiteral("页面设置"),
           [this] { btnPageSetupClick(); });
    button(btnExcel, QStringLiteral("btnExcel"), QStringLiteral("另存为Excel"), [this] { btnExcelClick(); });
    button(btnExit, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { reject(); });
    tools->addStretch();
    layout->addWidget(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Created without a parent: setWidget() hands it to the scroll area, which then owns it. The
    // area does not resize its widget by default, so refresh() does.
    view_ = new PageView(*this);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);
    btnPageSetup->setEnabled(false);
    refresh();
}

TfrmReportPreview::~TfrmReportPreview() = default;

void TfrmReportPreview::setRerender(std::function<RenderedReport(const PageSettings&)> rerender) {
    rerender_ = std::move(rerender);
    btnPageSetup->setEnabled(bool(rerender_));
}

void TfrmReportPreview::setReport(RenderedReport report) {
    report_ = std::move(report);
    // The pair indexes the old report's pages and items, so it must not outlive that report.
    found_ = {-1, -1};
    // Stays on the same page where it can: from page index 4, a new report of 3 pages gives 2, and
    // one without pages gives 0.
    page_ = qBound(0, page_, qMax(0, pageCount() - 1));
    refresh();
}

double TfrmReportPreview::pxPerMm() const {
    return logicalDpiX() / 25.4 * zoom_;
}

void TfrmReportPreview::setCurrentPage(int page) {
    // Out-of-range numbers are clamped, so the buttons can pass page_ - 1 and page_ + 1 unchecked.
    // With no pages the upper bound would be -1; qMax() makes it 0.
    const int p = qBound(0, page, qMax(0, pageCount() - 1));
    if (p == page_)
        return;
    page_ = p;
    refresh();
}

void TfrmReportPreview::setZoom(double zoom) {
    zoom_ = qBound(0.1, zoom, 8.0);
    refresh();
}

void TfrmReportPreview::refresh() {
    lblPage->setText(QStringLiteral("第 ") + QString::number(pageCount() ? page_ + 1 : 0) +
                     QStringLiteral(" / ") + QString::number(pageCount()) + QStringLiteral(" 页"));
    btnFirst->setEnabled(page_ > 0);
    btnPrior->setEnabled(page_ > 0);
    btnNext->setEnabled(page_ + 1 < pageCount());
    btnLast->setEnabled(page_ + 1 < pageCount());
    view_->resize(view_->sizeHint());
    // The size does not change on a plain page turn, so the repaint is asked for separately.
    view_->update();
}

void TfrmReportPreview::cbZoomChange() {
    const QString text = cbZoom->currentText();
    const double base = logicalDpiX() / 25.4;
    // The 30 px cover the two 12 px gaps around the paper and leave 6 to spare. A viewport 1000 px
    // wide leaves 970; A4 portrait at 96 dpi is 793.7 px wide, so page width gives a zoom of about
    // 1.22.
    const QSize room = scroll_->viewport()->size() - QSize(30, 30);
    if (text == QString::fromUtf16(kFitWidth))
        setZoom(room.width() / (report_.page.pageWidth() * base));
    else if (text == QString::fromUtf16(kWholePage))
        setZoom(qMin(room.width() / (report_.page.pageWidth() * base),
                     room.height() / (report_.page.pageHeight() * base)));
    else
        setZoom(QString(text).remove(QLatin1Char('%')).toDouble() / 100.0);
}

bool TfrmReportPreview::find(const QString& text) {
    if (text.isEmpty() || pageCount() == 0)
        return false;
    // Continues after the last hit even if the user has turned pages since; page_ counts when
    // there is no hit to continue from.
    int startPage = found_.first >= 0 ? found_.first : page_;
    int startItem = found_.first >= 0 ? found_.second + 1 : 0;
    // Runs pageCount() + 1 times so that the start page comes up twice. With 3 pages and the last
    // hit at page 1, item 4, it goes through page 1 from item 5, page 2, page 0, then page 1 from
    // item 0, so a sole match is found again.
    for (int n = 0; n <= pageCount(); ++n) {
        const int p = (startPage + n) % pageCount();
        const auto& items = report_.pages[size_t(p)].items;
        for (int i = n == 0 ? startItem : 0; i < int(items.size()); ++i) {
            const RenderItem& it = items[size_t(i)];
            if (it.kind == RenderItem::Kind::Text && it.text.contains(text, Qt::CaseInsensitive)) {
                found_ = {p, i};
                // Set directly, since setCurrentPage() returns early on the same page and a new
                // hit there would not be marked.
                page_ = p;
                refresh();
                const double f = pxPerMm();
                scroll_->ensureVisible(qRound(it.rect.center().x() * f), qRound(it.rect.center().y() * f), 50,
                                       50);
                return true;
            }
        }
    }
    // With the hit dropped, the next search starts at the current page and the old mark
    // disappears.
    found_ = {-1, -1};
    refresh();
    return false;
}

void TfrmReportPreview::btnFindClick() {
    const QString text = edtFind->text();
    if (text.isEmpty())
        return;
    if (!find(text))
        ui::information(QStringLiteral("没有找到“") + text + QStringLiteral("”"));
}

void TfrmReportPreview::btnOpenClick() {
    const QString path =
        chooseFile(this, QStringLiteral("dlgOpenReport"), QStringLiteral("报表文件 (*.trp)"), false);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("文件无法读取：") + path);
    // Parsed into a local first: if fromJson() throws, the report on show stays, along with its
    // page setup and export functions.
    RenderedReport loaded = RenderedReport::fromJson(file.readAll());
    // A loaded report has no data behind it to render again.
    rerender_ = nullptr;
    btnPageSetup->setEnabled(false);
    exportSpreadsheet = nullptr;
    // setReport() keeps the page number where it can, so the return to the first page is made
    // before it.
    page_ = 0;
    setReport(std::move(loaded));
}

void TfrmReportPreview::btnSaveClick() {
    const QString path =
        chooseFile(this, QStringLiteral("dlgSaveReport"), QStringLiteral("报表文件 (*.trp);;PDF文件 (*.pdf)"),
                   true, QStringLiteral("trp"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        writePdf(report_, path);
        return;
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(report_.toJson()) < 0 || !file.commit())
        throw ReportError(QStringLiteral("文件无法写入：") + path);
}

void TfrmReportPreview::btnPrintClick() {
    printRendered(report_, true, this);
}

void TfrmReportPreview::btnPageSetupClick() {
    if (!rerender_)
        return;
    // The dialog edits a copy; report_ changes once rerender_ has delivered a new report, so a
    // cancel or an exception leaves the preview unchanged.
    PageSettings page = report_.page;
    if (editPageSettings(page, this))
        setReport(rerender_(page));
}

void TfrmReportPreview::btnExcelClick() {
    const QString path = chooseFile(this, QStringLiteral("dlgExportExcel"),
                                    QStringLiteral("Excel文件 (*.xlsx)"), true, QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    if (exportSpreadsheet)
        exportSpreadsheet(path);
    else
        writeXlsx(report_, path);
    if (ui::question(QStringLiteral("数据已经成功导出！是否打开此文件？")) == ui::mbYes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace torva::report
