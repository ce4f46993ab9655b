/*
 * Builds a dialog around a chart view and turns button clicks, typing and file picks into calls on
 * that view, which holds the chart being edited. Control comes back through the view's
 * selectionChanged signal, which sets the text box, the shape box and the buttons that need a
 * selection. Pictures and charts from disk may throw FlowError; the slots catch it and show its
 * message. editChart wraps it all: it hands the dialog a copy of a view's chart and writes the
 * result back only after the dialog was accepted.
 */
#include "framework/flow/floweditor.h"

#include "framework/ui/messages.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::flow {

namespace {

// In bytes, 16777216. choosePicture compares the file's size with it before reading, so a huge
// file never gets into memory.
constexpr qint64 kMaxPictureFile = 16 * 1024 * 1024;
// In chart units. addObject steps by this size plus a gap of 20, so 140 across and 70 down.
const QSizeF kObjectSize(120, 50);

// The relative name is looked up from the process's working directory. Without such a folder the
// empty string lets the file dialog start in the working directory itself.
QString chartFolder() {
    return QDir(QStringLiteral("flow")).exists() ? QStringLiteral("flow") : QString();
}

// A file picked in a dialog of our own run through the modal runner; empty when cancelled.
QString pickFile(QWidget* parent, const QString& name, const QString& caption, const QString& filter,
                 QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, caption, chartFolder(), filter);
    dialog.setObjectName(name);
    // Set before the other properties, since Qt's own widget dialog must be chosen before it is
    // given modes and texts.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Completes a name typed without an extension: "a" comes back as "a.flc".
    if (mode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(QStringLiteral("flc"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("确定"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (ui::runModal(dialog) != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, so callers have a single test for "nothing
    // picked".
    return dialog.selectedFiles().value(0);
}

// Returns an invalid colour on cancel; callers must test isValid() before using the result.
QColor pickColor(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(initial, parent);
    dialog.setObjectName(QStringLiteral("dlgColor"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
        box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    }
    if (ui::runModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.currentColor();
}

}  // namespace

// The order counts: the tool buttons, boxes and view must exist before the connects below use
// them, and the chart is set before selectionChanged is connected. The widgets are children of the
// dialog, directly or through a layout, and go with it.
FlowChartEditor::FlowChartEditor(const FlowChart& chart, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFlowEditor"));
    setWindowTitle(QStringLiteral("流程图编辑器"));
    resize(960, 640);
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    btnAdd = tool(QStringLiteral("btnAdd"), QStringLiteral("新增"));
    bar->addWidget(btnAdd);
    bar->addWidget(new QLabel(QStringLiteral("形状："), this));
    cbShape = new QComboBox(this);
    cbShape->setObjectName(QStringLiteral("cbShape"));
    // The enum value travels as item data, so the code looks shapes up with findData and never
    // relies on their place in the list.
    for (Shape s : allShapes()) cbShape->addItem(shapeCaption(s), int(s));
    cbShape->setCurrentIndex(cbShape->findData(int(Shape::RoundRect)));
    bar->addWidget(cbShape);
    bar->addWidget(new QLabel(QStringLiteral("文字："), this));
    edtText = new QLineEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    edtText->setMinimumWidth(160);
    bar->addWidget(edtText);
    btnFill = tool(QStringLiteral("btnFill"), QStringLiteral("填充色"));
    btnPicture = tool(QStringLiteral("btnPicture"), QStringLiteral("图片"));
    btnNoPicture = tool(QStringLiteral("btnNoPicture"), QStringLiteral("清除图片"));
    btnConnect = tool(QStringLiteral("btnConnect"), QStringLiteral("连线"));
    btnConnect->setCheckable(true);
    btnConnect->setToolTip(QStringLiteral("从一个对象拖到另一个对象以连线"));
    btnDelete = tool(QStringLiteral("btnDelete"), QStringLiteral("删除"));
    btnColor = tool(QStringLiteral("btnColor"), QStringLiteral("背景色"));
    btnOpen = tool(QStringLiteral("btnOpen"), QStringLiteral("打开"));
    btnSave = tool(QStringLiteral("btnSave"), QStringLiteral("保存"));
    for (QToolButton* b :
         {btnFill, btnPicture, btnNoPicture, btnConnect, btnDelete, btnColor, btnOpen, btnSave})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);

    view = new FlowChartView(this);
    view->setObjectName(QStringLiteral("dxFlowChart"));
    // setConnectMode refuses to switch on in a read-only view, and dragging and deleting need this
    // too.
    view->setReadOnly(false);
    view->setChart(chart);
    layout->addWidget(view, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Enter edits texts here; only a click on 确定 accepts the chart.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    connect(btnAdd, &QToolButton::clicked, this, &FlowChartEditor::addObject);
    connect(btnFill, &QToolButton::clicked, this, &FlowChartEditor::chooseFill);
    connect(btnPicture, &QToolButton::clicked, this, &FlowChartEditor::choosePicture);
    connect(btnNoPicture, &QToolButton::clicked, this,
            [this] { view->updateSelected([](FlowObject& o) { o.clearPicture(); }); });
    // toggled carries the button's state, so connect mode lasts for as many connections as wanted
    // until the button is released.
    connect(btnConnect, &QToolButton::toggled, view, &FlowChartView::setConnectMode);
    connect(btnDelete, &QToolButton::clicked, view, &FlowChartView::removeSelected);
    connect(btnColor, &QToolButton::clicked, this, &FlowChartEditor::chooseColor);
    connect(btnOpen, &QToolButton::clicked, this, &FlowChartEditor::openChart);
    connect(btnSave, &QToolButton::clicked, this, &FlowChartEditor::saveChart);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(view, &FlowChartView::selectionChanged, this, &FlowChartEditor::selectionMoved);
    // textEdited fires for typing but not for setText, so filling the box in selectionMoved never
    // writes back to an object. updateSelected emits changed and not selectionChanged, so the box
    // is not refilled while someone types in it.
    connect(edtText, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (view->selection().size() == 1)
            view->updateSelected([&](FlowObject& o) { o.text = text; });
    });
    // activated fires for a user's choice only, not for setCurrentIndex. With nothing selected
    // updateSelected does nothing, and the choice just sets the shape of the next new object.
    connect(cbShape, &QComboBox::activated, this, [this] {
        const auto shape = Shape(cbShape->currentData().toInt());
        view->updateSelected([&](FlowObject& o) { o.shape = shape; });
    });
    // The signal from setChart came before the connection was made, so the first state is set by
    // hand: text box empty and disabled, fill and picture buttons off.
    selectionMoved();
}

QToolButton* FlowChartEditor::tool(const QString& name, const QString& text) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

void FlowChartEditor::selectionMoved() {
    const FlowObject* first = view->firstSelected();
    // The text box names one object; with several selected it would rename them all alike.
    edtText->setEnabled(view->selection().size() == 1);
    edtText->setText(view->selection().size() == 1 && first ? first->text : QString());
    // With nothing selected the box keeps its last shape, which addObject then uses.
    if (first)
        cbShape->setCurrentIndex(cbShape->findData(int(first->shape)));
    const bool any = first != nullptr;
    btnFill->setEnabled(any);
    btnPicture->setEnabled(any);
    btnNoPicture->setEnabled(any);
}

// The id stays 0 here; the view gives the object a free one when it takes it.
void FlowChartEditor::addObject() {
    FlowObject o;
    o.text = QStringLiteral("新对象");
    o.shape = Shape(cbShape->currentData().toInt());
    // A new object takes the first free place of the part in view, row by row, so it hides none.
    const QRectF visible(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value(),
                         view->viewport()->width(), view->viewport()->height());
    QRectF place(visible.topLeft() + QPointF(20, 20), kObjectSize);
    // Others are grown by 10 on each side, so a place must keep that distance. An object from x 20
    // to 140 grows to 150, and the next step at 160 passes.
    auto isFree = [&](const QRectF& r) {
        for (const FlowObject& other : view->chart().objects)
            if (other.rect.adjusted(-10, -10, 10, 10).intersects(r))
                return false;
        return true;
    };
    // Tries places left to right, then row by row. With 460 units in view they start at x 20, 160
    // and 300; the next would end at 560, so the search goes back to 20 and 70 down. Each turn
    // moves on or breaks, so the loop ends.
    while (!isFree(place)) {
        place.translate(kObjectSize.width() + 20, 0);
        if (place.right() > visible.right()) {
            place.moveLeft(visible.left() + 20);
            place.translate(0, kObjectSize.height() + 20);
        }
        // Nothing in view is free: the object goes below the whole chart, where nothing can
        // overlap it.
        if (place.bottom() > visible.bottom()) {
            const QRectF bounds = view->chart().bounds();
            place.moveTopLeft(QPointF(visible.left() + 20, bounds.bottom() + 20));
            break;
        }
    }
    o.rect = place;
    view->addObject(std::move(o));
    // Runs after the view has taken the object, because only then does the scroll range reach it.
    // With the bottom at 700 and a viewport 500 high the value is 220, which shows 220 to 720.
    if (!visible.contains(place))
        view->verticalScrollBar()->setValue(int(place.bottom()) + 20 - view->viewport()->height());
    // Adding selected the new object, so the box already holds its text and typing replaces it.
    edtText->setFocus();
    edtText->selectAll();
}

// The dialog starts from the first selected object's fill, but the choice goes to all selected
// objects.
void FlowChartEditor::chooseFill() {
    const FlowObject* first = view->firstSelected();
    if (!first)
        return;
    const QColor c = pickColor(this, first->fill);
    if (c.isValid())
        view->updateSelected([&](FlowObject& o) { o.fill = c; });
}

void FlowChartEditor::choosePicture() {
    if (!view->firstSelected())
        return;
    const QString path =
        pickFile(this, QStringLiteral("dlgOpenPicture"), QStringLiteral("选择图片"),
                 QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"), QFileDialog::AcceptOpen);
    if (path.isEmpty())
        return;
    QFile file(path);
    QByteArray bytes;
    // A file over the limit or one that won't open leaves bytes empty, and setPicture decides on
    // that as on any other content.
    if (file.size() <= kMaxPictureFile && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The picture is decoded once into a spare object, so a FlowError comes before a selected
    // object has changed. The result is then given to all of them.
    FlowObject probe;
    try {
        probe.setPicture(bytes);
    } catch (const FlowError& e) {
        ui::warning(e.message());
        return;
    }
    view->updateSelected([&](FlowObject& o) {
        o.picture = probe.picture;
        o.image = probe.image;
    });
}

void FlowChartEditor::chooseColor() {
    const QColor c = pickColor(this, view->color());
    if (c.isValid())
        view->setColor(c);
}

// loadFromFile throws before it touches the view's chart, so after a warning the old chart is
// still there. A chart that does load replaces only the dialog's copy.
void FlowChartEditor::openChart() {
    const QString path = pickFile(this, QStringLiteral("dlgOpenChart"), QStringLiteral("打开流程图"),
                                  QStringLiteral("流程图 (*.flc)"), QFileDialog::AcceptOpen);
    if (path.isEmpty())
        return;
    try {
        view->loadFromFile(path);
    } catch (const FlowError& e) {
        ui::warning(e.message());
    }
}

// Writes the chart as it stands now; the file stays even if the dialog is cancelled afterwards.
void FlowChartEditor::saveChart() {
    const QString path = pickFile(this, QStringLiteral("dlgSaveChart"), QStringLiteral("保存流程图"),
                                  QStringLiteral("流程图 (*.flc)"), QFileDialog::AcceptSave);
    if (path.isEmpty())
        return;
    try {
        view->saveToFile(path);
    } catch (const FlowError& e) {
        ui::warning(e.message());
    }
}

// setChart drops the view's selection and emits selectionChanged but not changed, so callers learn
// of an edit from the return value.
bool editChart(FlowChartView& chart, QWidget* parent) {
    FlowChartEditor editor(chart.chart(), parent);
    if (ui::runModal(editor) != QDialog::Accepted)
        return false;
    chart.setChart(editor.chart());
    return true;
}

}  // namespace torva::flow
