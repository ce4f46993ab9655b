/*
 * Lays a grid out as pages of text, line and fill items measured in millimetres, and offers
 * preview, printing and settings dialogs on top of that. The layout object measures columns and
 * fonts when constructed, then walks the view rows with a vertical position that moves down row by
 * row and starts a new page when the next row does not fit. Page numbers come last, since the
 * total is known only then. The print link holds the settings: its dialogs write them and each
 * preview or print lays the grid out afresh from them.
 */
#include "framework/report/gridprint.h"

#include "framework/report/output.h"
#include "framework/report/preview.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "framework/ui/xlsxexport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::report {

namespace {

// At 96 pixels per inch, a column of 100 pixels becomes about 26.5 mm.
constexpr double kPxToMm = 25.4 / 96;  // grid widths are screen pixels
// Millimetres kept free on the left and right of a cell's text.
constexpr double kInset = 1.0;
const QColor kHeaderFill(225, 225, 225);
const QColor kGroupFill(242, 242, 242);

// Serves one run only, because run() moves the result out. It keeps references to the grid and the
// settings, so both must outlive it.
class GridLayout {
public:
    GridLayout(const ui::GridTableView& grid, const GridPrintSettings& s) : grid_(grid), s_(s) {
        out_.page = s.page;
        const PageSettings& p = s.page;
        width_ = p.pageWidth() - p.left - p.right;
        const QHeaderView* header = grid.horizontalHeader();
        // Decides the scaling below: columns of 100 and 300 mm on a width of 200 shrink to 50 and
        // 150, while two of 50 stay as they are unless fitToWidth makes each 100.
        double total = 0;
        // Walks the visual positions, so columns print in the order shown on screen, while the
        // logical index addresses the grid. columns_ and widths_ grow together and must stay
        // parallel.
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            if (logical < 0 || logical >= grid.columnCount() || grid.isColumnHidden(logical))
                continue;
            columns_.push_back(logical);
            widths_.push_back(qMax(1, grid.columnWidthOf(logical)) * kPxToMm);
            total += widths_.back();
        }
        // Columns keep their screen widths and shrink only when wider than the page; fitting to
        // the page width spreads them over the whole width.
        if (total > 0 && (s.fitToWidth || total > width_))
            for (double& w : widths_) w *= width_ / total;
        body_ = reportFont(FontSpec{QString(), s.fontSize, false, false, false});
        bold_ = reportFont(FontSpec{QString(), s.fontSize, true, false, false});
        title_ = reportFont(FontSpec{QString(), s.fontSize * 1.6, true, false, false});
        // Points to millimetres, with room around the text: 9 pt is 3.175 mm, which gives a row of
        // about 5.4 mm.
        rowHeight_ = s.fontSize * 25.4 / 72 * 1.7;
    }

    RenderedReport run() {
        // Needed before any drawing, as items are added to the last page.
        newPage();
        // The title appears on the first page only. It takes two row heights, and the extra 0.2 is
        // the gap above the table.
        if (!s_.title.isEmpty()) {
            text(QRectF(out_.page.left, y_, width_, rowHeight_ * 2), s_.title, title_, Qt::AlignCenter);
            y_ += rowHeight_ * 2.2;
        }
        columnHeader();
        const int rows = grid_.viewRowCount();
        for (int v = 0; v < rows; ++v) {
            if (grid_.isGroupRow(v))
                groupRow(v);
            else
                dataRow(v);
        }
        if (s_.printFooter && grid_.footerVisible() && !columns_.empty())
            footerRow();
        finishPage();
        // A second pass over the finished pages, which is why text() can be given a page index.
        // The number goes into the strip that bottom() keeps free.
        const QString total = QString::number(out_.pages.size());
        for (size_t p = 0; p < out_.pages.size(); ++p)
            text(QRectF(out_.page.left, out_.page.pageHeight() - out_.page.bottom - rowHeight_, width_,
                        rowHeight_),
                 QStringLiteral("第 ") + QString::number(p + 1) + QStringLiteral(" 页  共 ") + total +
                     QStringLiteral(" 页"),
                 body_, Qt::AlignCenter, p);
        return std::move(out_);
    }

private:
    // Holds back one row for the page number and half a row as a gap: with rows of 5.4 mm the
    // table ends 8.1 mm above the bottom margin.
    double bottom() const { return out_.page.pageHeight() - out_.page.bottom - rowHeight_ * 1.5; }

    void newPage() {
        out_.pages.emplace_back();
        y_ = out_.page.top;
        // A negative value means that no table row has been drawn on this page yet.
        tableTop_ = -1;
    }

    void finishPage() {}

    // Must run before any part of a row is drawn, since the fill and the cells both use y_ and
    // would otherwise land on different pages. A new page repeats the column header.
    void breakIfFull() {
        if (y_ + rowHeight_ <= bottom())
            return;
        finishPage();
        newPage();
        columnHeader();
    }

    // The default page stands for the last one. Empty texts add no item.
    void text(const QRectF& r, const QString& t, const QFont& f, int flags, size_t page = size_t(-1)) {
        if (t.isEmpty())
            return;
        RenderItem it;
        it.kind = RenderItem::Kind::Text;
        it.rect = r;
        it.text = t;
        it.font = f;
        it.flags = flags;
        out_.pages[page == size_t(-1) ? out_.pages.size() - 1 : page].items.push_back(std::move(it));
    }

    void line(QPointF a, QPointF b) {
        RenderItem it;
        it.kind = RenderItem::Kind::Line;
        // The rectangle only carries the two end points, so a horizontal line has no height.
        it.rect = QRectF(a, b);
        it.lineWidth = 0.15;
        out_.pages.back().items.push_back(std::move(it));
    }

    void fill(const QRectF& r, const QColor& c) {
        RenderItem it;
        it.kind = RenderItem::Kind::Fill;
        it.rect = r;
        it.color = c;
        out_.pages.back().items.push_back(std::move(it));
    }

    double tableWidth() const {
        double w = 0;
        for (double c : widths_) w += c;
        return w;
    }

    // Draws the table's top line once per page; every further row uses the bottom line of the row
    // before it.
    void startRow() {
        if (tableTop_ < 0) {
            tableTop_ = y_;
            if (s_.gridLines)
                line(QPointF(out_.page.left, y_), QPointF(out_.page.left + tableWidth(), y_));
        }
    }

    // The row's bottom line and its column lines; a group row has only the table's sides.
    void endRow(bool columnLines) {
        if (s_.gridLines) {
            double x = out_.page.left;
            line(QPointF(x, y_), QPointF(x, y_ + rowHeight_));
            for (size_t i = 0; i < widths_.size(); ++i) {
                x += widths_[i];
                if (columnLines || i + 1 == widths_.size())
                    line(QPointF(x, y_), QPointF(x, y_ + rowHeight_));
            }
        }
        // Moves on with or without grid lines. The bottom line below is drawn at the new position,
        // so this must come first.
        y_ += rowHeight_;
        if (s_.gridLines)
            line(QPointF(out_.page.left, y_), QPointF(out_.page.left + tableWidth(), y_));
    }

    void cells(const std::function<QString(int column)>& textOf, const QFont& font, bool captions) {
        startRow();
        double x = out_.page.left;
        for (size_t i = 0; i < columns_.size(); ++i) {
            // Captions are centred. Other cells keep only the horizontal part of the column's
            // alignment, as the vertical part is always centred.
            const int h = captions ? Qt::AlignHCenter
                                   : int(grid_.columnAlignment(columns_[i]) & Qt::AlignHorizontal_Mask);
            text(QRectF(x + kInset, y_, widths_[i] - 2 * kInset, rowHeight_), textOf(columns_[i]), font,
                 h | Qt::AlignVCenter);
            x += widths_[i];
        }
        endRow(true);
    }

    void columnHeader() {
        if (columns_.empty())
            return;
        // Added before the cells, so the background comes ahead of the texts and lines in the
        // page's items.
        fill(QRectF(out_.page.left, y_, tableWidth(), rowHeight_), kHeaderFill);
        cells([this](int c) { return grid_.column(c).caption; }, bold_, true);
    }

    void dataRow(int viewRow) {
        breakIfFull();
        cells([&](int c) { return grid_.cellText(viewRow, c); }, body_, false);
    }

    void groupRow(int viewRow) {
        breakIfFull();
        startRow();
        // Each level moves the caption 4 mm to the right: level 2 starts 8 mm in, and a negative
        // level counts as 0.
        const double indent = 4.0 * qMax(0, grid_.groupLevel(viewRow));
        fill(QRectF(out_.page.left, y_, tableWidth(), rowHeight_), kGroupFill);
        // A group row answers its caption in any column.
        const int column = columns_.empty() ? 0 : columns_.front();
        // The width never drops below 1 mm, however deep the indent.
        text(QRectF(out_.page.left + kInset + indent, y_, qMax(1.0, tableWidth() - indent - 2 * kInset),
                    rowHeight_),
             grid_.cellText(viewRow, column), bold_, Qt::AlignLeft | Qt::AlignVCenter);
        endRow(false);
    }

    // May start a page of its own, where it follows the repeated column header.
    void footerRow() {
        breakIfFull();
        fill(QRectF(out_.page.left, y_, tableWidth(), rowHeight_), kHeaderFill);
        cells([this](int c) { return grid_.summaryText(c); }, bold_, false);
    }

    const ui::GridTableView& grid_;
    const GridPrintSettings& s_;
    RenderedReport out_;
    double width_ = 0;
    std::vector<int> columns_;
    std::vector<double> widths_;
    QFont body_, bold_, title_;
    double rowHeight_ = 5;
    double y_ = 0;
    double tableTop_ = -1;
};

}  // namespace

RenderedReport renderGrid(const ui::GridTableView& grid, const GridPrintSettings& settings) {
    return GridLayout(grid, settings).run();
}

// Becomes a child of the owner and is deleted with it. The grid is held by reference and must live
// as long as the link is used.
GridPrintLink::GridPrintLink(QObject* owner, ui::GridTableView& grid) : QObject(owner), grid_(grid) {
    setObjectName(QStringLiteral("gdMainPrint"));
}

// Finds the link by the address of its grid, so an owner with several grids gets one for each, and
// the settings last from call to call.
GridPrintLink& GridPrintLink::of(QObject& owner, ui::GridTableView& grid) {
    for (GridPrintLink* link : owner.findChildren<GridPrintLink*>(QString(), Qt::FindDirectChildrenOnly))
        if (&link->grid() == &grid)
            return *link;
    return *new GridPrintLink(&owner, grid);  // owned by the screen
}

void GridPrintLink::preview(QWidget* parent) {
    TfrmReportPreview dialog(renderGrid(grid_, settings), parent);
    // Page settings chosen in the preview are stored here, so later prints use them too. The
    // callbacks capture this object, which has to stay alive while the dialog runs.
    dialog.setRerender([this](const PageSettings& page) {
        settings.page = page;
        return renderGrid(grid_, settings);
    });
    // The spreadsheet of a grid is the grid's own export, with its values as values.
    dialog.exportSpreadsheet = [this](const QString& path) { ui::exportGridToXlsx(grid_, path); };
    ui::runModal(dialog);
}

bool GridPrintLink::print(bool showDialog, QWidget* parent) {
    return printRendered(renderGrid(grid_, settings), showDialog, parent);
}

// The dialog writes into the settings itself when accepted; a cancel leaves them untouched.
bool GridPrintLink::editSettings(QWidget* parent) {
    TfrmGridPrintSetup dialog(settings, parent);
    return ui::runModal(dialog) == QDialog::Accepted;
}

bool GridPrintLink::editPageSetup(QWidget* parent) {
    return editPageSettings(settings.page, parent);
}

TfrmGridPrintSetup::TfrmGridPrintSetup(GridPrintSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("frmGridPrintSetup"));
    setWindowTitle(QStringLiteral("表格设置"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtTitle = new QLineEdit(settings.title, this);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    form->addRow(QStringLiteral("标题："), edtTitle);
    edtFontSize = new QDoubleSpinBox(this);
    edtFontSize->setObjectName(QStringLiteral("edtFontSize"));
    // Range and decimals come before the value, which is clamped to them: a stored size of 4 shows
    // as 5 and is saved as 5 on acceptance.
    edtFontSize->setRange(5, 36);
    edtFontSize->setDecimals(1);
    edtFontSize->setValue(settings.fontSize);
    form->addRow(QStringLiteral("字号："), edtFontSize);
    chkGridLines = new QCheckBox(QStringLiteral("打印表格线"), this);
    chkGridLines->setChecked(settings.gridLines);
    form->addRow(chkGridLines);
    chkFitToWidth = new QCheckBox(QStringLiteral("自适应到页宽"), this);
    chkFitToWidth->setChecked(settings.fitToWidth);
    form->addRow(chkFitToWidth);
    chkFooter = new QCheckBox(QStringLiteral("打印汇总行"), this);
    chkFooter->setChecked(settings.printFooter);
    form->addRow(chkFooter);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // accept is virtual, so the button reaches the override below that stores the fields.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The fields are stored before the dialog closes, so the caller finds the new settings as soon as
// the modal run returns.
void TfrmGridPrintSetup::accept() {
    settings_.title = edtTitle->text();
    settings_.fontSize = edtFontSize->value();
    settings_.gridLines = chkGridLines->isChecked();
    settings_.fitToWidth = chkFitToWidth->isChecked();
    settings_.printFooter = chkFooter->isChecked();
    QDialog::accept();
}

}  // namespace torva::report
