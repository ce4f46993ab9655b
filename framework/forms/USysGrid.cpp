/*
 * Edits the program's skin and grid colours, and the saved columns of one screen for the current
 * user. Each show reads the first two from the ini file and the columns from Sys_ColumnWidth, so
 * ScreenKey must be set before the dialog is shown. The column grid edits qryCols through
 * ColumnEditors. OK writes the ini values, brings an open cell editor's value into the row, posts
 * it and closes; cancelling and clearing drop the editor and the pending edit first.
 */
#include "framework/forms/USysGrid.h"
#include "framework/forms/runhandler.h"

#include "framework/core/Udm.h"
#include "framework/core/inifile.h"
#include "framework/forms/colorswatch.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::forms {

namespace {

constexpr char16_t kColumnsSql[] =
    uR"(select id, colname, visible, colFooter from Sys_ColumnWidth
where userid = :userid and frmname = :frmname
order by id)";

constexpr char16_t kClearSql[] =
    uR"(delete from Sys_ColumnWidth where userid = :userid and frmname = :frmname)";

const QString kStyle = QStringLiteral("STYLE");
const QString kSkin = QStringLiteral("SKIN");
// Used when the ini file names no skin, and written by save() when no skin is selected in the
// list.
const QString kDefaultSkin = QStringLiteral("skyblue.skn");

struct Skin {
    const char16_t* caption;
    const char* file;
};
// lstSkin is filled in this order, and a list row serves as the index into this array when the
// choice is shown and saved. The list must therefore not be sorted on its own.
const Skin kSkins[] = {{u"早春", "green.skn"},
                       {u"苹果电脑", "macos.skn"},
                       {u"天蓝", "skyblue.skn"},
                       {u"Windows xp", "winxp.skn"}};

// With auto-default off and no button made the default, Enter in this dialog does not press a
// button that lacks the focus.
QPushButton* addButton(QHBoxLayout* row, const QString& text, const QString& name) {
    auto* button = new QPushButton(text, row->parentWidget());
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

QWidget* addPage(QTabWidget* pages, const QString& caption, const QString& name) {
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    pages->addTab(page, caption);
    return page;
}

}  // namespace

// Tick boxes and drop-down lists for the columns that ask for them (the grid view paints only
// text so far); a tick is the text flag '1'.
class ColumnEditors : public QStyledItemDelegate {
public:
    explicit ColumnEditors(ui::GridTableView* view) : QStyledItemDelegate(view), view_(view) {}

    // The value of an open editor reaches the row, or is dropped with the editor.
    void commit(QWidget* editor) { Q_EMIT commitData(editor); }
    // No commitData is sent, so setModelData does not run and the typed value never reaches the
    // model.
    void discard(QWidget* editor) { Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        switch (kind(index)) {
            case ui::EditorKind::Check:
                // A tick box needs no editor widget, as editorEvent changes the value in place.
                return nullptr;
            case ui::EditorKind::Combo: {
                auto* combo = new QComboBox(parent);
                combo->addItems(view_->column(index.column()).comboItems);
                return combo;
            }
            default:
                return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The column's kind is checked as well as the widget, because Qt's standard editor for a
        // boolean value is a combo box too.
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && kind(index) == ui::EditorKind::Combo) {
            // A stored value that is not among the items gives -1, which shows the combo without a
            // choice.
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && kind(index) == ui::EditorKind::Combo) {
            // The item's text itself is stored, not its position, so the words in comboItems are
            // the stored values.
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    // Handles the events of a tick box cell. The view offers them to the delegate before it opens
    // an editor, and a result of true means the event is used up.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (kind(index) != ui::EditorKind::Check)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool toggle =
            event->type() == QEvent::MouseButtonRelease ||
            (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        // A double click is reported as handled, so the view does not go on to open an editor for
        // it. Other events, such as the mouse press, are passed back.
        if (!toggle)
            return event->type() == QEvent::MouseButtonDblClick;
        // A cell the model marks as not editable keeps its tick.
        if (!(index.flags() & Qt::ItemIsEditable))
            return false;
        // Whatever is not "1" after trimming counts as not ticked, so an empty value or "0"
        // becomes "1", and "1" becomes "0".
        return model->setData(index, ticked(index) ? QStringLiteral("0") : QStringLiteral("1"), Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (kind(index) != ui::EditorKind::Check)
            return;
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = ticked(index) ? Qt::Checked : Qt::Unchecked;
        // The base class has put the raw flag into the text; without this the cell would show "1"
        // or "0" beside the box.
        option->text.clear();
    }

private:
    // An index beyond the view's columns is treated as plain text, so column() is not asked for a
    // column that does not exist.
    ui::EditorKind kind(const QModelIndex& index) const {
        return index.column() < view_->columnCount() ? view_->column(index.column()).editor
                                                     : ui::EditorKind::Text;
    }
    static bool ticked(const QModelIndex& index) {
        return index.data(Qt::EditRole).toString().trimmed() == QLatin1String("1");
    }

    ui::GridTableView* view_;
};

TFrmSysGrid::TFrmSysGrid(core::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("FrmSysGrid"));
    setWindowTitle(QStringLiteral("系统设置"));
    qryCols = new db::Dataset(this, &dm_.dbcon);
    qryCols->setObjectName(QStringLiteral("qryCols"));

    auto* layout = new QVBoxLayout(this);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    layout->addWidget(pgcMain);

    tsStyle = addPage(pgcMain, QStringLiteral("风格设置"), QStringLiteral("tsStyle"));
    auto* styleRows = new QHBoxLayout(tsStyle);
    auto* skinBox = new QGroupBox(QStringLiteral("系统风格样式"), tsStyle);
    auto* skinRows = new QVBoxLayout(skinBox);
    lstSkin = new QListWidget(skinBox);
    lstSkin->setObjectName(QStringLiteral("lstSkin"));
    for (const Skin& s : kSkins) lstSkin->addItem(QString::fromUtf16(s.caption));
    skinRows->addWidget(lstSkin);
    styleRows->addWidget(skinBox);
    auto* colorBox = new QGroupBox(QStringLiteral("表格风格样式"), tsStyle);
    auto* colorRows = new QVBoxLayout(colorBox);
    swatches = addGridColorSwatches(colorBox, colorRows);
    colorRows->addStretch();
    styleRows->addWidget(colorBox);

    tsColumns = addPage(pgcMain, QStringLiteral("栏位显示"), QStringLiteral("tsColumns"));
    auto* columnRows = new QVBoxLayout(tsColumns);
    auto* hintRow = new QHBoxLayout;
    columnRows->addLayout(hintRow);
    auto* hint =
        new QLabel(QStringLiteral("如果栏位显示表中无数据，请先回到主窗体，点击【列宽】按钮"), tsColumns);
    hint->setWordWrap(true);
    hintRow->addWidget(hint, 1);
    btnClear = addButton(hintRow, QStringLiteral("清空"), QStringLiteral("btnClear"));
    dbgrdCols = new ui::GridTableView(tsColumns);
    dbgrdCols->setObjectName(QStringLiteral("dbgrdCols"));
    dbgrdCols->setDataset(qryCols);
    dbgrdCols->addColumn(QStringLiteral("栏位名称"), QStringLiteral("colName"), 160).readOnly = true;
    dbgrdCols->addColumn(QStringLiteral("是否显示"), QStringLiteral("visible"), 70).editor =
        ui::EditorKind::Check;
    ui::GridColumn& footer =
        dbgrdCols->addColumn(QStringLiteral("统计类型"), QStringLiteral("colFooter"), 90);
    footer.editor = ui::EditorKind::Combo;
    // These words go into colFooter as they are, so renaming one changes what is stored and leaves
    // rows with the old word without a match in the list.
    footer.comboItems = {QStringLiteral("no"), QStringLiteral("sum"), QStringLiteral("avg"),
                         QStringLiteral("cnt")};
    editors_ = new ColumnEditors(dbgrdCols);
    // A view does not take ownership of its delegate; this one is freed as a child of the grid.
    dbgrdCols->setItemDelegate(editors_);
    dbgrdCols->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdCols->verticalHeader()->setVisible(true);
    columnRows->addWidget(dbgrdCols);

    auto* footerRow = new QHBoxLayout;
    layout->addLayout(footerRow);
    auto* note = new QLabel(QStringLiteral("以上设置在下次启动后生效"), this);
    note->setStyleSheet(QStringLiteral("color: red"));
    footerRow->addWidget(note);
    footerRow->addStretch();
    btnOK = addButton(footerRow, QStringLiteral("确定(&O)"), QStringLiteral("btnOK"));
    btnCancel = addButton(footerRow, QStringLiteral("取消(&C)"), QStringLiteral("btnCancel"));

    connect(btnClear, &QPushButton::clicked, this, &TFrmSysGrid::btnClearClick);
    connect(btnOK, &QPushButton::clicked, this, &TFrmSysGrid::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmSysGrid::btnCancelClick);
    resize(560, 400);
}

TFrmSysGrid::~TFrmSysGrid() = default;

void TFrmSysGrid::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // There is no first-show test here, so each show event reads the settings and columns afresh.
    runHandler([this] { FormShow(); });
}

void TFrmSysGrid::FormShow() {
    ini_ = std::make_unique<core::IniFile>(dm_.iniPath());
    for (ColorSwatch* s : swatches) {
        // Each swatch has its own try block, so one colour that cannot be read gives a warning and
        // the remaining ones are still loaded.
        try {
            s->readFrom(*ini_);
        } catch (const std::invalid_argument& e) {
            ui::warning(QString::fromUtf8(e.what()));
        }
    }
    const QString skin = ini_->readString(kStyle, kSkin, kDefaultSkin);
    lstSkin->clearSelection();
    // A skin file that is not in kSkins leaves the list without a choice, and OK then writes
    // kDefaultSkin.
    lstSkin->setCurrentRow(-1);
    // File names are compared without regard to case, so "SkyBlue.SKN" selects row 2.
    for (int i = 0; i < int(std::size(kSkins)); ++i)
        if (skin.compare(QLatin1String(kSkins[i].file), Qt::CaseInsensitive) == 0)
            lstSkin->setCurrentRow(i);
    openColumns();
}

// Loads the saved columns of this user and screen; used on showing and again after they are
// cleared.
void TFrmSysGrid::openColumns() {
    dm_.OpenBizQuery(QString::fromUtf16(kColumnsSql), *qryCols,
                     {{QStringLiteral("userid"), dm_.UserID}, {QStringLiteral("frmname"), ScreenKey}});
    // Puts the grid's current cell on the dataset's record, as openEditor() goes by the current
    // cell. A closed dataset or a negative record number leaves the grid alone.
    if (qryCols->active() && qryCols->recNo() >= 0)
        dbgrdCols->setCurrentIndex(dbgrdCols->model()->index(qryCols->recNo(), 0));
}

// save() closes the dialog as its last step, so an exception at an earlier one shows a warning and
// leaves the dialog open for another try.
void TFrmSysGrid::btnOKClick() {
    try {
        save();
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    } catch (const std::exception& e) {
        ui::warning(QString::fromUtf8(e.what()));
    }
}

void TFrmSysGrid::save() {
    // FormShow normally makes ini_; this covers a save before the first show.
    if (!ini_)
        ini_ = std::make_unique<core::IniFile>(dm_.iniPath());
    QString file = kDefaultSkin;
    const QList<QListWidgetItem*> chosen = lstSkin->selectedItems();
    if (!chosen.isEmpty())
        file = QString::fromLatin1(kSkins[lstSkin->row(chosen.front())].file);
    ini_->writeString(kStyle, kSkin, file);
    for (const ColorSwatch* s : swatches) s->writeTo(*ini_);
    // The editor's value must reach the row before the post, or the last cell typed in would be
    // missing from it. The commit may itself start an edit, so editing() is asked only afterwards.
    if (QWidget* editor = openEditor())
        editors_->commit(editor);
    if (qryCols->editing())
        qryCols->post();
    accept();
}

void TFrmSysGrid::btnCancelClick() {
    reject();
}

// Qt returns a cell's open editor from indexWidget. The result is null when the current cell is
// not being edited or there is no current cell.
QWidget* TFrmSysGrid::openEditor() const {
    return dbgrdCols->indexWidget(dbgrdCols->currentIndex());
}

// Esc, the close button and btnCancelClick all pass through here. The editor is dropped before the
// edit is cancelled, so it cannot write its value back into the restored row. Nothing is written
// to the ini file on this path.
void TFrmSysGrid::reject() {
    if (QWidget* editor = openEditor())
        editors_->discard(editor);
    qryCols->cancel();
    QDialog::reject();
}

void TFrmSysGrid::btnClearClick() {
    if (ui::question(QStringLiteral("是否真的要清空吗？")) != ui::mbYes)
        return;
    // The editor and the pending edit belong to a row that is about to be deleted, so both are
    // dropped before the delete runs.
    if (QWidget* editor = openEditor())
        editors_->discard(editor);
    qryCols->cancel();
    // The delete runs now and does not wait for OK, so cancelling the dialog later does not bring
    // the columns back.
    dm_.ExecBizSQL(QString::fromUtf16(kClearSql),
                   {{QStringLiteral("userid"), dm_.UserID}, {QStringLiteral("frmname"), ScreenKey}});
    // Reopens the query so the grid shows what the table holds after the delete.
    openColumns();
}

}  // namespace torva::forms
