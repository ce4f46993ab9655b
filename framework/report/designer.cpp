/*
 * An editor dialog for report templates: it edits its own copy of the template in tpl_, shown at
 * once as a tree, a drawn page and a form of properties. sel_ names the selected band and object
 * by index, and the three views follow it. The property editors write straight into tpl_ by
 * reference, so code that adds, removes or reorders bands or objects must call rebuildTree and
 * rebuildProps before the user can act again, and then changed. building_ silences the widgets'
 * signals while the views are being filled. Toolbar actions run through guarded, which turns
 * exceptions into a warning.
 */
#include "framework/report/designer.h"

#include "framework/report/expression.h"
#include "framework/report/filechooser.h"
#include "framework/report/preview.h"
#include "framework/ui/messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace torva::report {

namespace {

constexpr double kScale = 3.5;  // screen pixels to the millimetre
constexpr int kStrip = 16;      // band caption strip
constexpr int kMargin = 16;
constexpr int kBandGap = 4;

// Rounds to half millimetres: 12.3 doubles to 24.6, rounds to 25 and gives 12.5. On screen a step
// is 1.75 pixels, so neighbouring mouse positions often give the same value.
double snap(double mm) {
    return std::round(mm * 2) / 2;
}

QString bandLabel(const Band& b) {
    QString s = bandCaption(b.type);
    if (!b.dataset.isEmpty())
        s += QStringLiteral("：") + b.dataset;
    if (!b.condition.isEmpty())
        s += QLatin1Char(' ') + b.condition;
    return s;
}

QString objectLabel(const ReportObject& o) {
    QString s = objectCaption(o.type);
    // A name wins over content; a picture without a text shows its file instead. The cut at 40
    // characters keeps the tree rows short.
    const QString shown = !o.name.isEmpty()                                   ? o.name
                          : o.type == ObjectType::Picture && o.text.isEmpty() ? o.file
                                                                              : o.text;
    if (!shown.isEmpty())
        s += QStringLiteral("：") + shown.left(40);
    return s;
}

const char16_t kUnsaved[] = u"数据已有修改，是否保存？";

}  // namespace

// The page as the designer draws it: bands one under another, each with its caption strip, and
// their objects, which the mouse selects and drags.
class TfrmReportDesigner::Canvas : public QWidget {
public:
    explicit Canvas(TfrmReportDesigner& d) : QWidget(nullptr), d_(d) { setMouseTracking(false); }

    double contentWidth() const {
        const PageSettings& p = d_.tpl_.page;
        return p.pageWidth() - p.left - p.right;
    }
    // The designer resizes the canvas to this size itself, since the scroll area does not stretch
    // its widget. A 10 mm band takes 16 + 35 + 4 = 55 pixels. The sum must stay in step with
    // bandTop, which adds the same parts.
    QSize sizeHint() const override {
        int h = 2 * kMargin;
        for (const Band& b : d_.tpl_.bands) h += kStrip + qRound(b.height * kScale) + kBandGap;
        return QSize(qRound(contentWidth() * kScale) + 2 * kMargin, qMax(h, 200));
    }
    // Top of a band's area, below its strip.
    int bandTop(int band) const {
        // With a first band of 10 mm, band 0 starts at 16 + 16 = 32 and band 1 at 16 + 55 + 16 =
        // 87. Each height is rounded on its own, as paintEvent does for the white area, so the
        // drawn parts keep their exact distances.
        int y = kMargin;
        for (int i = 0; i < band; ++i)
            y += kStrip + qRound(d_.tpl_.bands[size_t(i)].height * kScale) + kBandGap;
        return y + kStrip;
    }
    // Object coordinates are millimetres from the band's top left corner. The 2 pixel minimum
    // keeps an object of zero width or height, such as a horizontal line, within reach of the
    // mouse.
    QRectF objectRect(int band, const ReportObject& o) const {
        return QRectF(kMargin + o.x * kScale, bandTop(band) + o.y * kScale, qMax(2.0, o.width * kScale),
                      qMax(2.0, o.height * kScale));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        const int width = qRound(contentWidth() * kScale);
        for (int i = 0; i < int(d_.tpl_.bands.size()); ++i) {
            const Band& b = d_.tpl_.bands[size_t(i)];
            const int top = bandTop(i);
            const QRect strip(kMargin, top - kStrip, width, kStrip);
            const bool bandSelected = d_.sel_.band == i && d_.sel_.object < 0;
            p.fillRect(strip, bandSelected ? QColor(120, 160, 220) : QColor(200, 200, 200));
            p.setPen(Qt::black);
            p.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, bandLabel(b));
            const QRect area(kMargin, top, width, qRound(b.height * kScale));
            p.fillRect(area, Qt::white);
            p.setPen(QPen(QColor(180, 180, 180), 1, Qt::DotLine));
            p.drawRect(area.adjusted(0, 0, -1, -1));
            for (int k = 0; k < int(b.objects.size()); ++k) paintObject(p, i, k, b.objects[size_t(k)]);
        }
    }

    void paintObject(QPainter& p, int band, int index, const ReportObject& o) {
        const QRectF r = objectRect(band, o);
        p.save();
        switch (o.type) {
            case ObjectType::Text: {
                if (QColor bg(o.background); bg.isValid())
                    p.fillRect(r, bg);
                p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
                p.drawRect(r);
                QFont f = font();
                if (!o.font.family.isEmpty())
                    f.setFamily(o.font.family);
                // Points become millimetres, then pixels: 10 pt is 10 * 25.4 / 72 = 3.53 mm, which
                // is 12 pixels at 3.5 per millimetre. Results under 6 pixels are held at 6.
                f.setPixelSize(qMax(6, qRound(o.font.size * 25.4 / 72 * kScale)));
                f.setBold(o.font.bold);
                f.setItalic(o.font.italic);
                p.setFont(f);
                p.setPen(QColor(o.color).isValid() ? QColor(o.color) : QColor(Qt::black));
                const int h = o.align == QLatin1String("center")  ? Qt::AlignHCenter
                              : o.align == QLatin1String("right") ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
                p.drawText(r.adjusted(2, 0, -2, 0),
                           h | Qt::AlignVCenter | (o.wordWrap ? Qt::TextWordWrap : 0), o.text);
                p.setPen(QPen(Qt::black, 1));
                if (o.frame.contains(QLatin1Char('l')))
                    p.drawLine(r.topLeft(), r.bottomLeft());
                if (o.frame.contains(QLatin1Char('t')))
                    p.drawLine(r.topLeft(), r.topRight());
                if (o.frame.contains(QLatin1Char('r')))
                    p.drawLine(r.topRight(), r.bottomRight());
                if (o.frame.contains(QLatin1Char('b')))
                    p.drawLine(r.bottomLeft(), r.bottomRight());
                break;
            }
            case ObjectType::Line:
                // The end points come from the raw coordinates, not from objectRect: its 2 pixel
                // minimum would make a line of height 0 slope downwards.
                p.setPen(QPen(Qt::black, qMax(1.0, o.lineWidth * kScale)));
                p.drawLine(
                    QPointF(kMargin + o.x * kScale, bandTop(band) + o.y * kScale),
                    QPointF(kMargin + (o.x + o.width) * kScale, bandTop(band) + (o.y + o.height) * kScale));
                break;
            case ObjectType::Frame:
                p.setPen(QPen(Qt::black, qMax(1.0, o.lineWidth * kScale)));
                p.drawRect(r);
                break;
            case ObjectType::Picture:
            case ObjectType::Barcode:
                p.fillRect(r, QColor(235, 240, 250));
                p.setPen(QPen(QColor(90, 110, 160), 1));
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, objectLabel(o));
                break;
        }
        // The outline comes after the object's own drawing, so a filled background cannot cover
        // it.
        if (d_.sel_.band == band && d_.sel_.object == index) {
            p.setPen(QPen(QColor(0, 90, 220), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(-1, -1, 1, 1));
        }
        p.restore();
    }

    void mousePressEvent(QMouseEvent* e) override {
        const QPointF at = e->position();
        for (int i = 0; i < int(d_.tpl_.bands.size()); ++i) {
            const Band& b = d_.tpl_.bands[size_t(i)];
            const int top = bandTop(i);
            // The bottom edge of a band drags its height.
            if (std::abs(at.y() - (top + b.height * kScale)) <= 3) {
                // The edge is tested before the objects, so it wins within 3 pixels even where an
                // object reaches down to it.
                d_.select(i);
                resizing_ = i;
                moved_ = false;
                return;
            }
            if (at.y() < top - kStrip || at.y() > top + b.height * kScale)
                continue;
            // Objects are searched from last to first because later ones are painted on top, so
            // the press takes the one the user sees. The 2 pixel margin makes thin objects easier
            // to hit.
            for (int k = int(b.objects.size()) - 1; k >= 0; --k) {
                const QRectF r = objectRect(i, b.objects[size_t(k)]).adjusted(-2, -2, 2, 2);
                if (r.contains(at)) {
                    d_.select(i, k);
                    dragging_ = true;
                    moved_ = false;
                    // The grab point is kept in millimetres relative to the object's corner. For
                    // an object at x = 10 a press at pixel 58 is 12 mm, so the grab is 2; moving
                    // to pixel 72 is 16 mm and places the object at 14.
                    grab_ = QPointF((at.x() - kMargin) / kScale - b.objects[size_t(k)].x,
                                    (at.y() - top) / kScale - b.objects[size_t(k)].y);
                    return;
                }
            }
            d_.select(i);
            return;
        }
        // Bands are matched by height alone, so this is reached only above, between or below them;
        // -1 selects the page.
        d_.select(-1);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (resizing_ >= 0) {
            // Drags go through the designer, which clamps the value and ignores an unchanged one,
            // so moves within the same half-millimetre step do not call changed again.
            d_.resizeBand(resizing_, snap((e->position().y() - bandTop(resizing_)) / kScale));
            moved_ = true;
            return;
        }
        if (!dragging_ || d_.sel_.object < 0)
            return;
        const int band = d_.sel_.band;
        const QPointF at = e->position();
        d_.moveObject(band, d_.sel_.object, snap((at.x() - kMargin) / kScale - grab_.x()),
                      snap((at.y() - bandTop(band)) / kScale - grab_.y()));
        moved_ = true;
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        // While dragging, the property form keeps its old numbers; it is rebuilt once at release,
        // and only if a move event came.
        if ((dragging_ || resizing_ >= 0) && moved_)
            d_.rebuildProps();
        dragging_ = false;
        resizing_ = -1;
    }

private:
    TfrmReportDesigner& d_;
    int resizing_ = -1;
    bool dragging_ = false;
    bool moved_ = false;
    QPointF grab_;
};

TfrmReportDesigner::TfrmReportDesigner(const Report& report, QWidget* parent)
    : QDialog(parent), report_(report) {
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 760);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(4, 4, 4, 4);
    // The click handler copies action, since the argument is gone when the click comes. A button
    // given no action, as the two with menus are, gets no click handler.
    auto button = [&](QToolButton*& b, const QString& name, const QString& text,
                      std::function<void()> action) {
        b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        tools->addWidget(b);
        if (action)
            connect(b, &QToolButton::clicked, this, [this, action] { guarded(action); });
    };
    button(btnNew, QStringLiteral("btnNew"), QStringLiteral("新建"), [this] {
        if (askToKeepChanges())
            newReport();
    });
    button(btnOpen, QStringLiteral("btnOpen"), QStringLiteral("打开"), [this] { btnOpenClick(); });
    button(btnSave, QStringLiteral("btnSave"), QStringLiteral("保存"), [this] { btnSaveClick(); });
    button(btnSaveAs, QStringLiteral("btnSaveAs"), QStringLiteral("另存为"), [this] { btnSaveAsClick(); });
    button(btnAddBand, QStringLiteral("btnAddBand"), QStringLiteral("增加区域"), nullptr);
    auto* bandMenu = new QMenu(btnAddBand);
    for (BandType t : allBandTypes())
        bandMenu->addAction(bandCaption(t), this, [this, t] { guarded([&] { addBand(t); }); });
    btnAddBand->setMenu(bandMenu);
    btnAddBand->setPopupMode(QToolButton::InstantPopup);
    button(btnAddObject, QStringLiteral("btnAddObject"), QStringLiteral("增加对象"), nullptr);
    auto* objectMenu = new QMenu(btnAddObject);
    for (ObjectType t :
         {ObjectType::Text, ObjectType::Line, ObjectType::Frame, ObjectType::Picture, ObjectType::Barcode})
        objectMenu->addAction(objectCaption(t), this, [this, t] { guarded([&] { addObject(t); }); });
    btnAddObject->setMenu(objectMenu);
    btnAddObject->setPopupMode(QToolButton::InstantPopup);
    button(btnUp, QStringLiteral("btnUp"), QStringLiteral("上移"), [this] { moveSelected(-1); });
    button(btnDown, QStringLiteral("btnDown"), QStringLiteral("下移"), [this] { moveSelected(1); });
    button(btnDelete, QStringLiteral("btnDelete"), QStringLiteral("删除"), [this] { deleteSelected(); });
    button(btnPreview, QStringLiteral("btnPreview"), QStringLiteral("预览"), [this] { btnPreviewClick(); });
    button(btnClose, QStringLiteral("btnClose"), QStringLiteral("关闭"), [this] { reject(); });
    tools->addStretch();
    layout->addWidget(bar);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QSplitter(Qt::Vertical, split);
    tvBands = new QTreeWidget(left);
    tvBands->setObjectName(QStringLiteral("tvBands"));
    tvBands->setHeaderHidden(true);
    connect(tvBands, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Filling or syncing the tree also changes its current item; without the flag, select
        // would run again from inside itself or with indices of a template being replaced.
        if (building_ || !item)
            return;
        select(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt());
    });
    lstFields = new QListWidget(left);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    lstFields->setToolTip(QStringLiteral("双击字段插入到选中的文本"));
    connect(lstFields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        guarded([&] {
            insertField(item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toString());
        });
    });
    scroll_ = new QScrollArea(split);
    scroll_->setBackgroundRole(QPalette::Mid);
    // The canvas is made without a parent; setWidget gives it to the scroll area, which owns it
    // from then on.
    canvas_ = new Canvas(*this);
    scroll_->setWidget(canvas_);
    auto* propsScroll = new QScrollArea(split);
    propsScroll->setWidgetResizable(true);
    auto* propsPage = new QWidget(propsScroll);
    auto* propsColumn = new QVBoxLayout(propsPage);
    pnlProps = new QWidget(propsPage);
    pnlProps->setObjectName(QStringLiteral("pnlProps"));
    props_ = new QFormLayout(pnlProps);
    propsColumn->addWidget(pnlProps);
    propsColumn->addStretch();
    propsScroll->setWidget(propsPage);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 660, 300});
    layout->addWidget(split, 1);

    rebuildFields();
    // This comes last: it fills the tree, the canvas and the property form, which must all exist
    // by then.
    newReport();
}

TfrmReportDesigner::~TfrmReportDesigner() = default;

template <class F>
void TfrmReportDesigner::guarded(F&& f) {
    // An exception must not travel through Qt's event loop, so it ends here as a message. Handlers
    // are tried in order, which is why the general one stands last; its what() is read as UTF-8.
    try {
        f();
    } catch (const ReportError& e) {
        ui::warning(e.message());
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    } catch (const std::exception& e) {
        ui::warning(QString::fromUtf8(e.what()));
    }
}

void TfrmReportDesigner::newReport(const QString& path) {
    // The old bands go away here, and with them the values the property editors refer to;
    // rebuildProps below replaces those editors before the user can type again.
    tpl_ = ReportTemplate{};
    Band header;
    header.type = BandType::PageHeader;
    Band data;
    data.type = BandType::MasterData;
    data.height = 8;
    const QStringList names = report_.datasetNames();
    if (!names.isEmpty())
        data.dataset = names.front();
    Band footer;
    footer.type = BandType::PageFooter;
    footer.height = 8;
    // The page number line spans the whole width between the margins, so centring its text centres
    // it on the printed area.
    ReportObject page;
    page.text = QStringLiteral("第 [Page#] 页 共 [TotalPages#] 页");
    page.width = tpl_.page.pageWidth() - tpl_.page.left - tpl_.page.right;
    page.align = QStringLiteral("center");
    page.font.size = 9;
    footer.objects.push_back(page);
    tpl_.bands = {header, data, footer};
    // A path given here is only remembered, not read or written: the first save goes to it without
    // asking, while an empty one leads to the save dialog.
    path_ = path;
    modified_ = false;
    sel_ = {};
    rebuildTree();
    rebuildProps();
    updateTitle();
}

bool TfrmReportDesigner::openFile(const QString& path) {
    try {
        // Loaded into a separate template first: when reading fails, the open design, its path and
        // its selection stay as they were.
        ReportTemplate loaded = ReportTemplate::fromFile(path);
        tpl_ = std::move(loaded);
    } catch (const ReportError& e) {
        ui::warning(e.message());
        return false;
    }
    path_ = path;
    report_.templatePath = path;
    modified_ = false;
    sel_ = {};
    rebuildTree();
    rebuildProps();
    updateTitle();
    return true;
}

bool TfrmReportDesigner::saveFile(const QString& path) {
    try {
        tpl_.saveToFile(path);
    } catch (const ReportError& e) {
        ui::warning(e.message());
        return false;
    }
    // Path and flag change only after a successful write, so a failed save leaves the report
    // marked as modified, and the false result keeps the window open when the save came from
    // closing.
    path_ = path;
    report_.templatePath = path;
    modified_ = false;
    updateTitle();
    return true;
}

void TfrmReportDesigner::btnOpenClick() {
    // Answering No does not clear modified_, so if no file is chosen afterwards the design is
    // still there and still marked as changed.
    if (!askToKeepChanges())
        return;
    const QString path =
        chooseFile(this, QStringLiteral("dlgOpenTemplate"),
                   QStringLiteral("报表模板 (*.rls *.rmf);;表格式报表 (*.rls);;自定义报表 (*.rmf)"), false,
                   QString(), path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath());
    if (!path.isEmpty())
        openFile(path);
}

bool TfrmReportDesigner::btnSaveClick() {
    return path_.isEmpty() ? btnSaveAsClick() : saveFile(path_);
}

bool TfrmReportDesigner::btnSaveAsClick() {
    // The extension of the current path decides which filter comes first and which suffix goes
    // with it: .rmf keeps .rmf; anything else, including no path yet, takes .rls.
    const bool custom = path_.endsWith(QLatin1String(".rmf"), Qt::CaseInsensitive);
    const QString path = chooseFile(this, QStringLiteral("dlgSaveTemplate"),
                                    custom ? QStringLiteral("自定义报表 (*.rmf);;表格式报表 (*.rls)")
                                           : QStringLiteral("表格式报表 (*.rls);;自定义报表 (*.rmf)"),
                                    true, custom ? QStringLiteral("rmf") : QStringLiteral("rls"), path_);
    return !path.isEmpty() && saveFile(path);
}

void TfrmReportDesigner::btnPreviewClick() {
    // The preview works on a copy that carries the unsaved template, so report_.reportTemplate is
    // not replaced. The copy is declared before the dialog, whose rerender callback refers to it,
    // and so outlives the dialog.
    Report preview = report_;
    preview.reportTemplate = tpl_;
    TfrmReportPreview dialog(preview.render(), this);
    dialog.setRerender([&preview](const PageSettings& page) { return preview.render(page); });
    ui::runModal(dialog);
}

// Yes saves, No drops the changes; false when the save did not happen and the user stays.
bool TfrmReportDesigner::askToKeepChanges() {
    if (!modified_)
        return true;
    // After Yes, a report without a path goes on to the save dialog, so leaving that without a
    // path also returns false.
    if (ui::question(QString::fromUtf16(kUnsaved), ui::mbYes | ui::mbNo, QStringLiteral("提示！")) ==
        ui::mbYes)
        return btnSaveClick();
    return true;
}

void TfrmReportDesigner::reject() {
    bool leave = true;
    guarded([&] { leave = askToKeepChanges(); });
    if (leave) {
        // Cleared first, so a close event that follows from closing the dialog does not ask a
        // second time.
        modified_ = false;
        QDialog::reject();
    }
}

void TfrmReportDesigner::closeEvent(QCloseEvent* event) {
    bool leave = true;
    guarded([&] { leave = askToKeepChanges(); });
    // The window's close button ends up here. QDialog's own handler, which would call reject, is
    // not called, so the question is asked once.
    if (leave) {
        modified_ = false;
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmReportDesigner::updateTitle() {
    setWindowTitle(QStringLiteral("报表设计") +
                   (path_.isEmpty() ? QStringLiteral(" - 新报表")
                                    : QStringLiteral(" - ") + QFileInfo(path_).fileName()) +
                   (modified_ ? QStringLiteral(" *") : QString()));
}

void TfrmReportDesigner::changed() {
    modified_ = true;
    updateTitle();
    // Only the current row's caption is refreshed. This runs at every keystroke and drag step, and
    // rebuilding the form here would delete the editor whose signal is being handled. The page row
    // holds -1 and keeps its caption.
    if (QTreeWidgetItem* item = tvBands->currentItem()) {
        const int b = item->data(0, Qt::UserRole).toInt();
        const int o = item->data(0, Qt::UserRole + 1).toInt();
        if (b >= 0 && b < int(tpl_.bands.size())) {
            const Band& band = tpl_.bands[size_t(b)];
            if (o < 0)
                item->setText(0, bandLabel(band));
            else if (o < int(band.objects.size()))
                item->setText(0, objectLabel(band.objects[size_t(o)]));
        }
    }
    canvas_->resize(canvas_->sizeHint());
    canvas_->update();
}

Band* TfrmReportDesigner::selectedBand() {
    // The pointer leads into tpl_.bands and is good only until bands are added or removed or the
    // template is replaced; null means that no band is selected.
    return sel_.band >= 0 && sel_.band < int(tpl_.bands.size()) ? &tpl_.bands[size_t(sel_.band)] : nullptr;
}

ReportObject* TfrmReportDesigner::selectedObject() {
    Band* b = selectedBand();
    return b && sel_.object >= 0 && sel_.object < int(b->objects.size()) ? &b->objects[size_t(sel_.object)]
                                                                         : nullptr;
}

void TfrmReportDesigner::select(int band, int object) {
    // Indices out of range fall back instead of failing: an unknown band selects the page, an
    // unknown object its band.
    sel_ = Selection{band >= 0 && band < int(tpl_.bands.size()) ? band : -1, object};
    if (!selectedObject())
        sel_.object = -1;
    // Moves the tree's current row to match a selection that came from the canvas; the flag keeps
    // that from calling select again.
    building_ = true;
    for (QTreeWidgetItemIterator it(tvBands); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == sel_.band &&
            (*it)->data(0, Qt::UserRole + 1).toInt() == sel_.object)
            tvBands->setCurrentItem(*it);
    building_ = false;
    rebuildProps();
    canvas_->update();
}

int TfrmReportDesigner::addBand(BandType type) {
    Band band;
    band.type = type;
    band.height = type == BandType::MasterData || type == BandType::DetailData ? 8 : 10;
    if (type == BandType::MasterData || type == BandType::DetailData) {
        const QStringList names = report_.datasetNames();
        if (!names.isEmpty())
            band.dataset = names.front();
    }
    // The new band goes before the first band whose type ranks later in BandType, so in an ordered
    // list it lands behind those of its own kind. With types ranked 1, 3, 5 a new 3 gets index 2.
    size_t at = 0;
    while (at < tpl_.bands.size() && tpl_.bands[at].type <= type) ++at;
    tpl_.bands.insert(tpl_.bands.begin() + qsizetype(at), band);
    // The property editors point into the bands: they are made again for the new selection.
    sel_ = Selection{int(at), -1};
    // The tree is rebuilt before changed, which finds the row to relabel through the tree's
    // current item.
    rebuildTree();
    rebuildProps();
    changed();
    return int(at);
}

int TfrmReportDesigner::addObject(ObjectType type) {
    // The target is the selected band, also when one of its objects is selected; otherwise the
    // first master data band, otherwise the first band. A template without bands takes no object
    // and the result is -1.
    int band = sel_.band;
    if (band < 0)
        for (size_t i = 0; i < tpl_.bands.size() && band < 0; ++i)
            if (tpl_.bands[i].type == BandType::MasterData)
                band = int(i);
    if (band < 0 && !tpl_.bands.empty())
        band = 0;
    if (band < 0)
        return -1;
    ReportObject o;
    o.type = type;
    switch (type) {
        case ObjectType::Text:
            o.text = QStringLiteral("文本");
            break;
        case ObjectType::Line:
            o.width = 50;
            o.height = 0;
            break;
        case ObjectType::Frame:
            o.width = 50;
            o.height = 8;
            break;
        case ObjectType::Picture:
            o.width = 30;
            o.height = 20;
            break;
        case ObjectType::Barcode:
            o.width = 50;
            o.height = 15;
            o.text = QStringLiteral("123456");
            break;
    }
    Band& b = tpl_.bands[size_t(band)];
    // The object is made no higher than its band at creation: a 20 mm picture in an 8 mm band
    // starts at 8 mm. Later edits are not held to this.
    o.height = qMin(o.height, b.height);
    b.objects.push_back(o);
    sel_ = Selection{band, int(b.objects.size()) - 1};
    rebuildTree();
    rebuildProps();
    changed();
    return sel_.object;
}

void TfrmReportDesigner::moveObject(int band, int object, double x, double y) {
    if (band < 0 || band >= int(tpl_.bands.size()) || object < 0 ||
        object >= int(tpl_.bands[size_t(band)].objects.size()))
        return;
    ReportObject& o = tpl_.bands[size_t(band)].objects[size_t(object)];
    // Positions are held at zero or more but have no upper limit here, so an object may reach
    // beyond its band.
    const double nx = qMax(0.0, x), ny = qMax(0.0, y);
    if (nx == o.x && ny == o.y)
        return;
    o.x = nx;
    o.y = ny;
    changed();
}

void TfrmReportDesigner::resizeBand(int band, double height) {
    if (band < 0 || band >= int(tpl_.bands.size()))
        return;
    // The 0.5 mm floor matches the lower limit of the height editor in rebuildProps. Objects are
    // neither moved nor cut when the band shrinks.
    const double h = qMax(0.5, height);
    if (h == tpl_.bands[size_t(band)].height)
        return;
    tpl_.bands[size_t(band)].height = h;
    changed();
}

// Bands keep their printing order: a band changes places only with a neighbour of its own kind.
// Objects change their drawing order within their band.
bool TfrmReportDesigner::moveSelected(int delta) {
    Band* b = selectedBand();
    if (!b)
        return false;
    if (sel_.object >= 0) {
        const int to = sel_.object + delta;
        if (to < 0 || to >= int(b->objects.size()))
            return false;
        // Neighbours trade places, and the selection follows the moved item so that repeated
        // clicks keep moving the same one.
        std::swap(b->objects[size_t(sel_.object)], b->objects[size_t(to)]);
        sel_.object = to;
    } else {
        const int to = sel_.band + delta;
        if (to < 0 || to >= int(tpl_.bands.size()) || tpl_.bands[size_t(to)].type != b->type)
            return false;
        std::swap(tpl_.bands[size_t(sel_.band)], tpl_.bands[size_t(to)]);
        sel_.band = to;
    }
    rebuildTree();
    rebuildProps();
    changed();
    return true;
}

void TfrmReportDesigner::deleteSelected() {
    Band* b = selectedBand();
    if (!b)
        return;
    if (sel_.object >= 0)
        b->objects.erase(b->objects.begin() + sel_.object);
    else
        tpl_.bands.erase(tpl_.bands.begin() + sel_.band);
    // The old indices could now name the item that followed the deleted one, so the selection is
    // emptied.
    sel_ = {};
    rebuildTree();
    rebuildProps();
    changed();
}

void TfrmReportDesigner::insertField(const QString& dataset, const QString& field) {
    const QString expression = fieldExpression(dataset, field);
    // Lines and frames are not given text, so a field chosen while one is selected makes a new
    // text object, as it does when only a band or the page is selected.
    if (ReportObject* o = selectedObject();
        o && o->type != ObjectType::Line && o->type != ObjectType::Frame) {
        // With the editor present the text goes in at its cursor; appending to o->text instead
        // would leave the editor showing the old text, which its next change would write back.
        if (textEditor_)
            textEditor_->insertPlainText(expression);  // writes the model through its change signal
        else
            o->text += expression;
        changed();
        return;
    }
    const int index = addObject(ObjectType::Text);
    if (index < 0)
        return;
    tpl_.bands[size_t(sel_.band)].objects[size_t(index)].text = expression;
    // addObject built the views with its placeholder text, so tree and form are built again with
    // the expression.
    rebuildTree();
    rebuildProps();
    changed();
}

void TfrmReportDesigner::rebuildTree() {
    building_ = true;
    tvBands->clear();
    auto* root = new QTreeWidgetItem(tvBands, {QStringLiteral("页面")});
    // Each row carries a band and an object index in two data roles: -1 and -1 for the page, i and
    // -1 for a band, i and k for an object. select, changed and the loop below identify rows by
    // this pair.
    root->setData(0, Qt::UserRole, -1);
    root->setData(0, Qt::UserRole + 1, -1);
    for (int i = 0; i < int(tpl_.bands.size()); ++i) {
        const Band& b = tpl_.bands[size_t(i)];
        auto* bi = new QTreeWidgetItem(root, {bandLabel(b)});
        bi->setData(0, Qt::UserRole, i);
        bi->setData(0, Qt::UserRole + 1, -1);
        for (int k = 0; k < int(b.objects.size()); ++k) {
            auto* oi = new QTreeWidgetItem(bi, {objectLabel(b.objects[size_t(k)])});
            oi->setData(0, Qt::UserRole, i);
            oi->setData(0, Qt::UserRole + 1, k);
        }
    }
    tvBands->expandAll();
    for (QTreeWidgetItemIterator it(tvBands); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == sel_.band &&
            (*it)->data(0, Qt::UserRole + 1).toInt() == sel_.object)
            tvBands->setCurrentItem(*it);
    building_ = false;
    canvas_->resize(canvas_->sizeHint());
    canvas_->update();
}

void TfrmReportDesigner::rebuildFields() {
    lstFields->clear();
    auto add = [&](const QString& ds, const QString& field, const QString& caption) {
        // Names are compared without regard to case, and the first entry stays. As dictionary
        // entries are added first, their caption wins over that of the dataset's own field.
        for (int i = 0; i < lstFields->count(); ++i) {
            QListWidgetItem* it = lstFields->item(i);
            if (it->data(Qt::UserRole).toString().compare(ds, Qt::CaseInsensitive) == 0 &&
                it->data(Qt::UserRole + 1).toString().compare(field, Qt::CaseInsensitive) == 0)
                return;
        }
        auto* item = new QListWidgetItem(ds + QStringLiteral(".\"") + field + QLatin1Char('"') +
                                             (caption.isEmpty() ? QString() : QStringLiteral("  ") + caption),
                                         lstFields);
        item->setData(Qt::UserRole, ds);
        item->setData(Qt::UserRole + 1, field);
    };
    for (const QString& name : report_.datasetNames()) {
        // The dictionary's captions first, in the grid's column order, then the other fields.
        for (const auto& [key, caption] : report_.dictionary.entries()) {
            FieldRef ref;
            if (parseFieldRef(key, ref) && ref.dataset.compare(name, Qt::CaseInsensitive) == 0)
                add(name, ref.field, caption);
        }
        if (db::Dataset* ds = report_.dataset(name))
            for (const db::FieldDef& f : ds->fieldDefs())
                add(name, f.name, f.caption == f.name ? QString() : f.caption);
    }
}

QLineEdit* TfrmReportDesigner::textProp(const QString& label, QString& value) {
    auto* e = new QLineEdit(value, pnlProps);
    props_->addRow(label, e);
    // value is held by reference and must outlive the editor, which is why the form is rebuilt
    // whenever bands or objects change places in memory. textEdited comes only from the user's
    // editing, so no building_ check is needed.
    connect(e, &QLineEdit::textEdited, this, [this, &value](const QString& t) {
        value = t;
        changed();
    });
    return e;
}

QDoubleSpinBox* TfrmReportDesigner::numberProp(const QString& label, double& value, double min, double max) {
    auto* e = new QDoubleSpinBox(pnlProps);
    e->setRange(min, max);
    e->setDecimals(1);
    e->setSingleStep(0.5);
    // The value is set before the signal is connected, so rounding to one decimal or clamping to
    // the range does not reach the model: a stored 12.34 shows as 12.3 and stays 12.34 until
    // edited.
    e->setValue(value);
    props_->addRow(label, e);
    connect(e, &QDoubleSpinBox::valueChanged, this, [this, &value](double v) {
        if (building_)
            return;
        value = v;
        changed();
    });
    return e;
}

QCheckBox* TfrmReportDesigner::flagProp(const QString& label, bool& value) {
    auto* e = new QCheckBox(pnlProps);
    e->setChecked(value);
    props_->addRow(label, e);
    connect(e, &QCheckBox::toggled, this, [this, &value](bool v) {
        value = v;
        changed();
    });
    return e;
}

QComboBox* TfrmReportDesigner::choiceProp(const QString& label, QString& value, const QStringList& values,
                                          const QStringList& captions) {
    auto* e = new QComboBox(pnlProps);
    for (qsizetype i = 0; i < values.size(); ++i) e->addItem(captions.value(i, values[i]), values[i]);
    // A stored value that is not in the list shows the first choice, but the model keeps its own
    // value until another entry is picked. The combo's data holds the stored word, its text the
    // caption.
    e->setCurrentIndex(qMax(0, int(values.indexOf(value))));
    props_->addRow(label, e);
    connect(e, &QComboBox::currentIndexChanged, this, [this, e, &value](int) {
        if (building_)
            return;
        value = e->currentData().toString();
        changed();
    });
    return e;
}

void TfrmReportDesigner::rebuildProps() {
    building_ = true;
    // The editor is deleted with its row, so the pointer is dropped first; insertField tests it.
    // Since removeRow deletes the widgets, this method must not run inside a signal of one of
    // them.
    textEditor_ = nullptr;
    while (props_->rowCount() > 0) props_->removeRow(0);
    if (ReportObject* o = selectedObject()) {
        props_->addRow(QStringLiteral("对象"), new QLabel(objectCaption(o->type), pnlProps));
        textProp(QStringLiteral("名称"), o->name);
        numberProp(QStringLiteral("左(mm)"), o->x, 0, 5000);
        numberProp(QStringLiteral("上(mm)"), o->y, 0, 5000);
        numberProp(QStringLiteral("宽(mm)"), o->width, 0, 5000);
        numberProp(QStringLiteral("高(mm)"), o->height, 0, 5000);
        if (o->type == ObjectType::Text || o->type == ObjectType::Barcode || o->type == ObjectType::Picture) {
            textEditor_ = new QPlainTextEdit(o->text, pnlProps);
            textEditor_->setObjectName(QStringLiteral("edtText"));
            textEditor_->setFixedHeight(70);
            props_->addRow(
                o->type == ObjectType::Picture ? QStringLiteral("图片字段") : QStringLiteral("内容"),
                textEditor_);
            // o points into the band's object list. The connection ends with the editor, so the
            // form must be rebuilt whenever that list changes, or typing would write through a
            // stale pointer.
            connect(textEditor_, &QPlainTextEdit::textChanged, this, [this, o] {
                if (building_ || !textEditor_)
                    return;
                o->text = textEditor_->toPlainText();
                changed();
            });
        }
        if (o->type == ObjectType::Text) {
            textProp(QStringLiteral("显示格式"), o->format);
            textProp(QStringLiteral("字体"), o->font.family);
            numberProp(QStringLiteral("字号"), o->font.size, 1, 400);
            flagProp(QStringLiteral("粗体"), o->font.bold);
            flagProp(QStringLiteral("斜体"), o->font.italic);
            flagProp(QStringLiteral("下划线"), o->font.underline);
            choiceProp(QStringLiteral("水平对齐"), o->align,
                       {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")},
                       {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")});
            choiceProp(QStringLiteral("垂直对齐"), o->valign,
                       {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")},
                       {QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")});
            flagProp(QStringLiteral("自动换行"), o->wordWrap);
            textProp(QStringLiteral("边框(ltrb)"), o->frame);
            textProp(QStringLiteral("背景色"), o->background);
        }
        if (o->type == ObjectType::Picture) {
            textProp(QStringLiteral("图片文件"), o->file);
            flagProp(QStringLiteral("保持比例"), o->keepAspect);
            textProp(QStringLiteral("边框(ltrb)"), o->frame);
        }
        if (o->type == ObjectType::Barcode) {
            choiceProp(QStringLiteral("条码类型"), o->symbology,
                       {QStringLiteral("code128"), QStringLiteral("code39"), QStringLiteral("ean13"),
                        QStringLiteral("qrcode"), QStringLiteral("datamatrix"), QStringLiteral("pdf417")},
                       {QStringLiteral("Code 128"), QStringLiteral("Code 39"), QStringLiteral("EAN-13"),
                        QStringLiteral("QR码"), QStringLiteral("Data Matrix"), QStringLiteral("PDF417")});
            flagProp(QStringLiteral("显示文字"), o->showText);
            numberProp(QStringLiteral("字号"), o->font.size, 1, 400);
        }
        if (o->type != ObjectType::Picture)
            textProp(QStringLiteral("颜色"), o->color);
        if (o->type != ObjectType::Picture && o->type != ObjectType::Barcode)
            numberProp(QStringLiteral("线宽(mm)"), o->lineWidth, 0, 20);
    } else if (Band* b = selectedBand()) {
        props_->addRow(QStringLiteral("区域"), new QLabel(bandCaption(b->type), pnlProps));
        numberProp(QStringLiteral("高(mm)"), b->height, 0.5, 5000);
        if (b->type == BandType::MasterData || b->type == BandType::DetailData) {
            // The combo is editable, so a dataset name that the report does not offer at present
            // can still be typed, and a stored one is still shown.
            auto* e = new QComboBox(pnlProps);
            e->setEditable(true);
            e->addItems(report_.datasetNames());
            e->setCurrentText(b->dataset);
            props_->addRow(QStringLiteral("数据集"), e);
            connect(e, &QComboBox::currentTextChanged, this, [this, b](const QString& t) {
                if (building_)
                    return;
                b->dataset = t.trimmed();
                changed();
            });
        }
        if (b->type == BandType::GroupHeader || b->type == BandType::GroupFooter)
            textProp(QStringLiteral("分组条件"), b->condition);
        if (b->type == BandType::DetailData) {
            textProp(QStringLiteral("明细关联字段"), b->linkField);
            textProp(QStringLiteral("主项关联字段"), b->masterField);
        }
    } else {
        PageSettings& p = tpl_.page;
        textProp(QStringLiteral("报表名称"), tpl_.name);
        auto* paper = new QComboBox(pnlProps);
        paper->addItems({QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
                         QStringLiteral("B5"), QStringLiteral("Letter"), QStringLiteral("Custom")});
        paper->setCurrentText(p.paper);
        props_->addRow(QStringLiteral("纸张"), paper);
        connect(paper, &QComboBox::currentTextChanged, this, [this](const QString& t) {
            if (building_)
                return;
            tpl_.page.paper = t;
            // The size editors below were filled from the old paper, so the form is rebuilt
            // afterwards to show the page's present values.
            tpl_.page.applyPaper(t);
            changed();
            // Not from inside the signal of the combo that the rebuild deletes.
            QMetaObject::invokeMethod(
                this, [this] { rebuildProps(); }, Qt::QueuedConnection);
        });
        numberProp(QStringLiteral("纸宽(mm)"), p.width, 10, 5000);
        numberProp(QStringLiteral("纸高(mm)"), p.height, 10, 5000);
        flagProp(QStringLiteral("横向"), p.landscape);
        numberProp(QStringLiteral("左边距"), p.left, 0, 500);
        numberProp(QStringLiteral("上边距"), p.top, 0, 500);
        numberProp(QStringLiteral("右边距"), p.right, 0, 500);
        numberProp(QStringLiteral("下边距"), p.bottom, 0, 500);
    }
    building_ = false;
}

}  // namespace torva::report
