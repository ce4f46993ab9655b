/*
 * Implements the common base of data-entry screens: a toolbar and query panel built in code, one
 * main dataset, and standard handlers for query, add, edit, save, cancel, delete, refresh and
 * audit. FormCreate takes the node's settings from the hand-over object and may build the query
 * panel from the database; the first show event then runs FormShow. Toolbar clicks that are wired
 * here go through runToolHandler, which decides afterwards whether the row display must be
 * renewed. Dataset post and cancel events bring the buttons back to browse state. Closing asks
 * about pending changes first. Report templates are mirrored from the database into a local
 * folder.
 */
#include "framework/forms/Ubase.h"

#include "framework/core/Udm.h"
#include "framework/forms/UbaseCxRpt.h"
#include "framework/forms/UbaseData.h"
#include "framework/forms/UbasePivot.h"
#include "framework/forms/UgenCtl.h"
#include "framework/forms/customreport.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/handover.h"
#include "framework/forms/runhandler.h"
#include "framework/forms/uBaseBatEdit.h"
#include "framework/forms/uBaseBill.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::forms {

namespace {

constexpr char16_t kQueryPanelSql[] =
    uR"(select * from S_Tree_Qry where 1=1 and tree_id = :node order by id)";
// The update stamp is read from the database server, so rows posted from workstations with
// differing clocks carry comparable times.
constexpr char16_t kServerTimeSql[] = uR"(select getdate() as dtime)";
constexpr char16_t kLoginDsSql[] =
    uR"(select cast(:usr as varchar(50)) as 操作人, cast(:fact as varchar(50)) as 厂别,
       cast(:day as varchar(20)) as 日期, cast(:tm as varchar(20)) as 时间)";

// LoadTemplates reads these columns by position (0 name, 1 update time, 2 id), so their order must
// not change. The template body is fetched separately, only when a file has to be written.
constexpr char16_t kTemplatesSql[] =
    uR"(select rptname, updatedate, id from S_Tree_rptTemp where tree_id = :node)";
constexpr char16_t kTemplateEntitySql[] =
    uR"(select rptEntity from S_Tree_rptTemp where id = :id and tree_id = :node)";

// Property that gates visibility: ApplyRights shows a button only if its right is granted and this
// value is 0. An object without the property counts as 0.
const char kTag[] = "Tag";

// One setting shared by all screens. It is returned by reference so that setReportFolder can
// assign through it; an empty value selects the default folder in reportFolder.
QString& reportFolderSetting() {
    static QString folder;
    return folder;
}

int tagOf(const QObject* o) {
    return o->property(kTag).toInt();
}

// Every Enter pressed in the program also moves the focus on, as Tab does; the Enter itself is
// still delivered.
class EnterAsTabFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An unhandled key event is passed on to parent widgets and would come through this filter
        // again for each of them. Only the focused widget counts, so one Enter posts one Tab.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            watched == QApplication::focusWidget()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Posted rather than sent, so the Tab arrives after the Enter has been handled.
                // The event queue takes ownership of both events.
                QCoreApplication::postEvent(watched,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
                QCoreApplication::postEvent(watched,
                                            new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
            }
        }
        return false;
    }
};

// Editors that carry an input-method name switch the workstation's input method when they get
// the focus, where an input-method framework with a command-line switch runs.
void watchInputMethods() {
    // Each screen's FormShow leads here, but the connection is for the whole program. Without the
    // guard every further screen would add another ibus start per focus change.
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (!now)
            return;
        const QString name = now->property("ImeName").toString();
        if (name.isEmpty())
            return;
        const QString ibus = QStandardPaths::findExecutable(QStringLiteral("ibus"));
        if (!ibus.isEmpty())
            QProcess::startDetached(ibus, {QStringLiteral("engine"), name});
    });
}

}  // namespace

// Builds the widgets, wires the buttons and hooks the dataset events; node settings are not known
// yet and arrive in FormCreate. The order of the toolButton calls is the order on the bar, since
// each appends to toolLayout.
TfrmBase::TfrmBase(QWidget* parent)
    : QWidget(parent), qryMain(this), dsMain(&qryMain, this), qryLoginDS(this) {
    dsMain.setAutoEdit(false);
    setObjectName(QStringLiteral("frmBase"));
    setWindowTitle(QStringLiteral("基类模板"));
    // Closing destroys the screen, so pointers to it must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    pnlTool = new QFrame(this);
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    toolLayout = new QHBoxLayout(pnlTool);
    toolLayout->setContentsMargins(2, 2, 2, 2);
    toolLayout->setSpacing(1);
    spdAdd = toolButton(QStringLiteral("spdAdd"), QStringLiteral("新增"), {}, false, false);
    spdAddSub = toolButton(QStringLiteral("spdAddSub"), QStringLiteral("新增子类"), {}, false, false);
    spdEdit = toolButton(QStringLiteral("spdEdit"), QStringLiteral("修改"), {}, false, false);
    spdDelete = toolButton(QStringLiteral("spdDelete"), QStringLiteral("删除"), {}, false, false);
    spdRefresh = toolButton(QStringLiteral("spdRefresh"), QStringLiteral("刷新"), {}, true, false);
    spdSave = toolButton(QStringLiteral("spdSave"), QStringLiteral("保存"), {}, true, false);
    spdCancel = toolButton(QStringLiteral("spdCancel"), QStringLiteral("撤销"), {}, true, false);
    addToolSeparator();
    spdQuery = toolButton(QStringLiteral("spdQuery"), QStringLiteral("查询"),
                          QStringLiteral("必须先查询才能进行其他操作"), true, true);
    spdClear = toolButton(QStringLiteral("spdClear"), QStringLiteral("清除"), QStringLiteral("清除查询条件"),
                          true, true);
    addToolSeparator();
    spdPreview = toolButton(QStringLiteral("spdPreview"), QStringLiteral("预览"), QStringLiteral("预览报表"),
                            false, true);
    spdPrint = toolButton(QStringLiteral("spdPrint"), QStringLiteral("打印"), QStringLiteral("打印报表"),
                          false, true);
    pnlPrint = new QWidget(pnlTool);
    pnlPrint->setObjectName(QStringLiteral("pnlPrint"));
    auto* printLayout = new QHBoxLayout(pnlPrint);
    printLayout->setContentsMargins(0, 0, 0, 0);
    printLayout->addWidget(new QLabel(QStringLiteral("打印模板："), pnlPrint));
    cbbReport = new QComboBox(pnlPrint);
    cbbReport->setObjectName(QStringLiteral("cbbReport"));
    cbbReport->setToolTip(QStringLiteral("选择本单据打印模板"));
    cbbReport->setMinimumWidth(120);
    printLayout->addWidget(cbbReport);
    pnlPrint->hide();
    toolLayout->addWidget(pnlPrint);
    spdExcel = toolButton(QStringLiteral("spdExcel"), QStringLiteral("导出"),
                          QStringLiteral("表格数据导出到EXCEL"), false, true);
    addToolSeparator();
    spdAudit = toolButton(QStringLiteral("spdAudit"), QStringLiteral("审核"),
                          QStringLiteral("单据审核后才生效"), false, true);
    // A non-zero tag keeps ApplyRights from showing the audit buttons even when CanAudit is
    // granted. A screen that wants them must set the tag to 0 before rights are applied.
    spdAudit->setProperty(kTag, 2);
    spdAntiAudit = toolButton(QStringLiteral("spdAntiAudit"), QStringLiteral("反审"),
                              QStringLiteral("取消单据审核"), false, false);
    spdAntiAudit->setProperty(kTag, 2);
    addToolSeparator();
    spdSMS = toolButton(QStringLiteral("spdSMS"), QStringLiteral("短信"), {}, false, true);
    btnList = toolButton(QStringLiteral("btnList"), QStringLiteral("列表"), {}, false, true);
    spdColWidth = toolButton(QStringLiteral("spdColWidth"), QStringLiteral("列宽"), {}, false, true);
    addToolSeparator();
    spdQuit = toolButton(QStringLiteral("spdQuit"), QStringLiteral("退出"), {}, true, true);
    toolLayout->addStretch();
    layout->addWidget(pnlTool);

    pnlQry = new QFrame(this);
    pnlQry->setObjectName(QStringLiteral("pnlQry"));
    pnlQry->setMinimumHeight(30);
    auto* qryLayout = new QHBoxLayout(pnlQry);
    qryLayout->setContentsMargins(4, 2, 8, 2);
    qryLayout->addStretch();
    lblTitle = new QLabel(pnlQry);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = lblTitle->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lblTitle->setFont(f);
    qryLayout->addWidget(lblTitle, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(pnlQry);

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    layout->addWidget(pnlClient, 1);

    // Buttons not in this table (preview, print, export, SMS, list, column width) get no click
    // handler in this constructor.
    const std::pair<QToolButton*, void (TfrmBase::*)()> handlers[] = {
        {spdAdd, &TfrmBase::spdAddClick},
        {spdAddSub, &TfrmBase::spdAddSubClick},
        {spdEdit, &TfrmBase::spdEditClick},
        {spdDelete, &TfrmBase::spdDeleteClick},
        {spdRefresh, &TfrmBase::spdRefreshClick},
        {spdSave, &TfrmBase::spdSaveClick},
        {spdCancel, &TfrmBase::spdCancelClick},
        {spdQuery, &TfrmBase::spdQueryClick},
        {spdClear, &TfrmBase::spdClearClick},
        {spdAudit, &TfrmBase::spdAuditClick},
        {spdAntiAudit, &TfrmBase::spdAntiAuditClick},
        {spdQuit, &TfrmBase::spdQuitClick}};
    // The button and handler are copied into the lambda because the table is local to the
    // constructor and gone by the time of a click.
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this,
                [this, b = button, h = handler] { runToolHandler(b, h); });

    bindBeforePost(qryMain);
    bindAfterPostAndCancel(qryMain);
    // Counts completed posts of qryMain. runToolHandler compares the count before and after a save
    // to tell a stored row from an edit that ended without storing.
    qryMain.afterPost.add([this](db::Dataset&) { ++posts_; });
}

// 撤销 returns to a row, 删除 moves to the next one, and a 保存 or 刷新 that ends an edit without
// storing it returns to a row as well: what the screen shows for a row then follows that row,
// once the whole handler chain has run. A refused save that keeps the row in edit shows nothing
// anew, so lines being typed stay.
void TfrmBase::runToolHandler(QToolButton* button, void (TfrmBase::*handler)()) {
    // The state is captured before the handler runs, because the handler may change the edit
    // state, row count and position that the decisions below compare against.
    const bool wasEditing = qryMain.editing();
    const int posts = posts_;
    const int rows = qryMain.recordCount();
    const int row = qryMain.recNo();
    bool finished = false;
    runHandler([&] {
        (this->*handler)();
        // Reached only if the handler did not throw, so finished stays false after an exception.
        finished = true;
    });
    if (!qryMain.active() || qryMain.editing())
        return;
    bool follow = false;
    if (button == spdCancel)
        follow = true;
    else if (button == spdDelete)
        follow = qryMain.recordCount() != rows || qryMain.recNo() != row;
    else if (button == spdSave)
        follow = wasEditing && (!finished || posts_ == posts);
    else if (button == spdRefresh)
        follow = wasEditing;
    if (follow)
        runHandler([this] { ShowCurrentRow(); });
}

TfrmBase::~TfrmBase() = default;

// Dereferences the global data module, which must exist before a screen calls any of its database
// functions.
core::Tdm& TfrmBase::dm() {
    return *core::dm;
}

QToolButton* TfrmBase::toolButton(const QString& name, const QString& text, const QString& hint, bool visible,
                                  bool enabled) {
    auto* b = new QToolButton(pnlTool);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setProperty(kTag, 0);
    b->setVisible(visible);
    b->setEnabled(enabled);
    toolLayout->addWidget(b);
    return b;
}

void TfrmBase::addToolSeparator() {
    auto* line = new QFrame(pnlTool);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    toolLayout->addWidget(line);
}

// The hook ignores which dataset fired: qryMainBeforePost stamps qryMain, and does nothing while
// qryMain is not in edit.
void TfrmBase::bindBeforePost(db::Dataset& dataset) {
    dataset.beforePost.add([this](db::Dataset&) { qryMainBeforePost(); });
}

void TfrmBase::bindAfterPostAndCancel(db::Dataset& dataset) {
    dataset.afterPost.add([this](db::Dataset&) { qryMainAfterPost(); });
    dataset.afterCancel.add([this](db::Dataset&) { qryMainAfterCancel(); });
}

// Must run before FormShow, which takes the title from NodeText. The hand-over values are copied
// into members, so later queries do not depend on what the hand-over object holds by then.
void TfrmBase::FormCreate() {
    QryPanelBuilt = false;
    ApplyRights();
    const HandOver& ctx = handOver();
    // Text that is not a number becomes node 0.
    NodeID = ctx.NodeID.toInt();
    MainSQL = ctx.MainSQL;
    OrderSQL = ctx.OrderSQL;
    SubSysID = ctx.SubSysID;
    NodeText = ctx.NodeText;
    setWindowTitle(NodeText);
    int controls = 0;
    for (QObject* child : pnlQry->children())
        if (child->isWidgetType())
            ++controls;
    // The constructor puts one widget, lblTitle, on the panel. A count above 1 means the screen
    // has brought its own query controls: none are generated, QryPanelBuilt stays false and the
    // clear button is left as it is.
    if (controls > 1)
        return;
    db::ResultSet rows;
    try {
        rows = dm().conSys.select(QString::fromUtf16(kQueryPanelSql), {{QStringLiteral("node"), NodeID}});
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
    if (!rows.rows.empty()) {
        BuildQueryPanel(rows);
        QryPanelBuilt = true;
    }
    bool generated = false;
    // Rows alone do not prove that a control was made, since CreateParamControl may return null.
    // The clear button is therefore hidden by looking for the mark set in AddQueryControl.
    for (QObject* child : pnlQry->children())
        if (child->property("generated").toBool())
            generated = true;
    if (!generated)
        spdClear->hide();
}

void TfrmBase::BuildQueryPanel(const db::ResultSet& rows) {
    int index = 0;
    for (const db::Row& row : rows.rows) AddQueryControl(index++, rows, row);
    // Reserves 25 pixels per line at two controls a line, rounded up: 5 rows give (5 + 1) / 2 = 3
    // lines and 2 + 75 + 4 = 81 pixels.
    pnlQry->setMinimumHeight(2 + 25 * ((index + 1) / 2) + 4);
}

QStringList TfrmBase::SplitText(const QString& text, QChar separator) {
    return text.split(separator);
}

void TfrmBase::AddQueryControl(int index, const db::ResultSet& rows, const db::Row& row) {
    if (QWidget* control = CreateParamControl(TParamDef::fromRow(rows, row), pnlQry, index))
        control->setProperty("generated", true);
}

// Preview and print share one right, as do audit and reverse audit. Only visibility is set here;
// whether a visible button is enabled depends on the screen's state.
void TfrmBase::ApplyRights() {
    const HandOver& ctx = handOver();
    const std::pair<QToolButton*, bool> rights[] = {{spdAdd, ctx.CanAdd},       {spdEdit, ctx.CanEdit},
                                                    {spdDelete, ctx.CanDelete}, {spdExcel, ctx.CanExport},
                                                    {spdPreview, ctx.CanPrint}, {spdPrint, ctx.CanPrint},
                                                    {spdAudit, ctx.CanAudit},   {spdAntiAudit, ctx.CanAudit}};
    for (const auto& [button, granted] : rights) button->setVisible(granted && tagOf(button) == 0);
}

void TfrmBase::SetEditButtons() {
    spdAdd->setEnabled(false);
    spdEdit->setEnabled(false);
    spdDelete->setEnabled(false);
    spdSave->setEnabled(true);
    spdCancel->setEnabled(true);
    spdRefresh->setEnabled(true);
    // Typing starts no edit of its own: on an empty list it would add a row nobody asked for.
    dsMain.setAutoEdit(qryMain.editing());
}

// Ends the edit state on the toolbar. It is reached from explicit handlers and from the post and
// cancel events, so it must stay harmless when called twice in a row.
void TfrmBase::SetBrowseButtons() {
    spdAdd->setEnabled(true);
    spdEdit->setEnabled(true);
    spdDelete->setEnabled(true);
    spdRefresh->setEnabled(true);
    spdSave->setEnabled(false);
    spdCancel->setEnabled(false);
    dsMain.setAutoEdit(false);
}

void TfrmBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget reappears, for instance after being hidden.
    // FormShow is to run only on the first one.
    if (shown_)
        return;
    shown_ = true;
    runHandler([this] { FormShow(); });
}

// Every way of closing the screen (退出, the window's close button, closing the main window)
// asks about a pending change first; a refused save keeps the screen open.
void TfrmBase::closeEvent(QCloseEvent* event) {
    // closing_ is set by FormClose, so a repeated close asks nothing more.
    if (!closing_ && !QueryLeave()) {
        event->ignore();
        return;
    }
    runHandler([this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TfrmBase::EnterAsTab() {
    static EnterAsTabFilter* filter = nullptr;
    if (filter)
        return;
    // Owned by the application object, not by the screen, because the filter must outlive the
    // screen that first installed it.
    filter = new EnterAsTabFilter(qApp);
    qApp->installEventFilter(filter);
}

void TfrmBase::FormShow() {
    EnterAsTab();
    HandOver& ctx = handOver();
    // The panel callbacks may be unset, so each is tested before use. FormClose brings the panel
    // back if MenuPanelShown says so.
    if (ctx.menuPanelVisible && ctx.menuPanelVisible() && ctx.setMenuPanelVisible)
        ctx.setMenuPanelVisible(false);
    setWindowTitle(NodeText);
    lblTitle->setText(windowTitle());
    dsMain.setAutoEdit(false);
    ApplyIme();
    fillLoginDS();
}

// Opens a one-row dataset made purely from parameters: operator, factory, date and time. Date and
// time come from the workstation clock at the moment of showing, unlike the server time used for
// row stamps.
void TfrmBase::fillLoginDS() {
    const QDateTime now = QDateTime::currentDateTime();
    dm().OpenBizQuery(QString::fromUtf16(kLoginDsSql), qryLoginDS,
                      {{QStringLiteral("usr"), dm().UserName},
                       {QStringLiteral("fact"), dm().FactName},
                       {QStringLiteral("day"), now.toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("tm"), now.toString(QStringLiteral("HH:mm:ss"))}});
}

void TfrmBase::FormClose() {
    if (closing_)
        return;
    // Set before the dataset is closed, so that a second call returns at once and closeEvent no
    // longer asks.
    closing_ = true;
    HandOver& ctx = handOver();
    if (ctx.MenuPanelShown && ctx.setMenuPanelVisible)
        ctx.setMenuPanelVisible(true);
    qryMain.close();
}

// Gives the configured input-method name to those editors whose ImeMode is imChinese;
// watchInputMethods reads it on focus. The search covers nested children, so editors added after
// this call are not marked until it runs again.
void TfrmBase::ApplyIme() {
    const QString name = dm().ImeType;
    auto chinese = [](const QWidget* w) {
        return w->property("ImeMode").toString() == QLatin1String("imChinese");
    };
    for (QWidget* w : findChildren<QWidget*>()) {
        const bool editor = qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w);
        if (editor && chinese(w))
            w->setProperty("ImeName", name);
    }
    watchInputMethods();
}

void TfrmBase::spdAddClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    // Runs before the append, so auto-edit is set from the state before it. That is why it is set
    // again at the end, once qryMain may be in edit.
    SetEditButtons();
    if (qryMain.active()) {
        qryMain.append();
        dm().ApplyNodeDefaults(QString::number(NodeID), qryMain);
    }
    dsMain.setAutoEdit(qryMain.editing());
}

void TfrmBase::spdEditClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    SetEditButtons();
    qryMain.edit();
    dsMain.setAutoEdit(qryMain.editing());
}

void TfrmBase::spdDeleteClick() {
    if (!dm().CheckFactProp(windowTitle()))
        return;
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    if (ui::question(QStringLiteral("您是否真的要删除该项？"), ui::mbOK | ui::mbCancel,
                     QStringLiteral("提示！")) == ui::mbOK)
        qryMain.remove();
}

void TfrmBase::spdSaveClick() {
    if (qryMain.editing()) {
        // A refused or failed post keeps the row and the edit buttons, so it can be mended or undone.
        try {
            qryMain.post();
        } catch (const db::RefusedError&) {
            throw;
        } catch (const db::DbError& e) {
            ui::warning(QStringLiteral("产生异常:") + e.message());
            return;
        }
        ui::information(QStringLiteral("保存成功！"));
    }
    // Also reached when nothing is in edit, for instance after 新增 on a closed dataset had switched
    // the buttons to edit state.
    SetBrowseButtons();
}

void TfrmBase::spdCancelClick() {
    SetBrowseButtons();
    if (qryMain.active())
        qryMain.cancel();
}

// A pending change is saved through the screen's own 保存, with all its checks, or dropped; the
// list is read again only once nothing is pending.
void TfrmBase::spdRefreshClick() {
    if (!qryMain.active())
        return;
    if (qryMain.editing() && qryMain.modified()) {
        if (ui::question(QStringLiteral("数据已有修改，是否保存？"), ui::mbYes | ui::mbNo,
                         QStringLiteral("提示！")) == ui::mbYes) {
            spdSaveClick();
            // Still in edit means the save failed. Refreshing now would lose what was typed, so
            // the list is left alone.
            if (qryMain.editing())
                return;
        } else {
            qryMain.cancel();
        }
    } else if (qryMain.editing()) {
        // The row was opened for edit but not changed, so the edit is dropped without a question.
        qryMain.cancel();
    }
    if (qryMain.active())
        qryMain.refresh();
}

bool TfrmBase::QueryLeave() {
    if (!HasPendingChange())
        return true;
    if (ui::question(QStringLiteral("数据已有修改，是否保存？"), ui::mbYes | ui::mbNo,
                     QStringLiteral("提示！")) == ui::mbYes) {
        // runHandler keeps a refused save from leaving this function as an exception; whether the
        // screen may close is then judged by what is still pending.
        runHandler([this] { spdSaveClick(); });
        return !HasPendingChange();
    }
    runHandler([this] { qryMain.cancel(); });
    return true;
}

void TfrmBase::spdQuitClick() {
    // Asking here settles pending changes first, so closeEvent, which calls QueryLeave again,
    // normally finds nothing to ask about.
    if (!QueryLeave())
        return;
    // Inside an MDI area the frame must be closed, which closes this widget with it; closing only
    // the widget would not go through the frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

TfrmBase::BuiltQuery TfrmBase::buildQuery() const {
    BuiltQuery q;
    if (MainSQL.isEmpty())
        return q;
    if (!QryPanelBuilt) {
        // The neutral where 1=1 lets OrderSQL begin with either "and" or "order by". MainSQL must
        // then end at a point where a where clause may follow.
        q.sql = OrderSQL.isEmpty() ? MainSQL : MainSQL + QStringLiteral(" where 1=1 ") + OrderSQL;
        return q;
    }
    QString where = QStringLiteral(" where 1=1 ");
    int conditions = 0;
    for (QObject* child : pnlQry->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || qobject_cast<QLabel*>(w))
            continue;
        // The number advances only for controls that yield a condition. If the first of three
        // controls is empty, the other two become q0 and q1.
        const QString param = QStringLiteral("q%1").arg(conditions);
        const ParamCondition condition = ParamControlCondition(w, param);
        if (condition.isEmpty())
            continue;
        where += QStringLiteral(" and ") + condition.sql;
        q.params.set(param, condition.value);
        ++conditions;
    }
    // A generated panel needs at least one condition, so that the whole table is not read by
    // accident; the caller shows the message.
    if (conditions == 0) {
        q.refused = true;
        return q;
    }
    q.sql = MainSQL + where + QLatin1Char(' ') + OrderSQL;
    return q;
}

void TfrmBase::spdQueryClick() {
    BuiltQuery q = buildQuery();
    if (q.refused) {
        ui::warning(QStringLiteral("请输入查询条件！"));
        return;
    }
    if (q.sql.isEmpty())
        return;
    // A configured statement may name the login company and factory; a screen's own values win.
    static const QRegularExpression compid(QStringLiteral(":compid\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression factid(QStringLiteral(":factid\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!q.params.find(QStringLiteral("compid")) && q.sql.contains(compid))
        q.params.set(QStringLiteral("compid"), dm().CompID);
    if (!q.params.find(QStringLiteral("factid")) && q.sql.contains(factid))
        q.params.set(QStringLiteral("factid"), dm().FactID);
    // Subsystem 1 reads through the system query path, others through the business one;
    // qryMainBeforePost later skips stamping for datasets on the system connection.
    if (SubSysID == 1)
        dm().OpenSysQuery(q.sql, qryMain, q.params);
    else
        dm().OpenBizQuery(q.sql, qryMain, q.params);
    if (qryMain.active())
        SetBrowseButtons();
}

void TfrmBase::spdClearClick() {
    for (QObject* child : pnlQry->children()) {
        // DateEdit is tested first so that it is emptied through its own clear. Combo boxes go
        // back to their first item, or to no selection when they have none.
        if (auto* date = qobject_cast<ui::DateEdit*>(child))
            date->clear();
        else if (auto* edit = qobject_cast<QLineEdit*>(child);
                 edit && !qobject_cast<QComboBox*>(edit->parentWidget()))
            edit->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(child))
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
}

bool TfrmBase::audit(bool auditing) {
    if (!dm().CheckFactProp(windowTitle()))
        return false;
    if (!qryMain.active())
        return false;
    // An enabled save button stands for an unfinished edit. It blocks auditing only, not the
    // reverse.
    if (auditing && spdSave->isEnabled()) {
        ui::warning(QStringLiteral("请先保存!"));
        return false;
    }
    // The first field of the main query must be the document number: it is passed to AuditBill and
    // used to find the row again.
    const QString number = qryMain.fieldCount() > 0 ? qryMain.field(0).asString().trimmed() : QString();
    if (number.isEmpty()) {
        ui::warning(QStringLiteral("本操作不需要审核功能或权限未设置!"));
        return false;
    }
    const QString ask = auditing ? QStringLiteral("您确定要审核吗?") : QStringLiteral("您确定要反审吗?");
    if (ui::question(ask, ui::mbYes | ui::mbNo, QStringLiteral("信息")) != ui::mbYes)
        return false;
    const bool ran =
        dm().AuditBill(windowTitle().trimmed(), number, auditing ? QStringLiteral("Y") : QStringLiteral("N"));
    // Read again whether or not AuditBill succeeded. The refresh may move the cursor, so the row
    // is looked up by its number afterwards.
    qryMain.refresh();
    qryMain.locate({qryMain.fieldDefs().front().name}, {number});
    return ran;
}

void TfrmBase::spdAuditClick() {
    // Cleared first because audit may throw before the assignment; without this, true from an
    // earlier audit would remain.
    AuditRan = false;
    AuditRan = audit(true);
}

void TfrmBase::spdAntiAuditClick() {
    AuditRan = false;
    AuditRan = audit(false);
}

void TfrmBase::spdAddSubClick() {
    dm().CheckFactProp(windowTitle());
}

void TfrmBase::qryMainBeforePost() {
    // Rows on the system connection are not stamped, and the server time is not queried for them.
    if (qryMain.connection() == &dm().conSys || !qryMain.editing())
        return;
    const QVariant now = dm().dbcon.scalar(QString::fromUtf16(kServerTimeSql));
    // Tables without the stamp columns are posted without them.
    const std::pair<const char*, QVariant> stamps[] = {
        {"compid", dm().CompID}, {"updid", dm().UserID}, {"updtime", now}};
    for (const auto& [name, value] : stamps) {
        const db::Field f = qryMain.findField(QString::fromLatin1(name));
        if (f.isValid())
            f.setValue(value);
    }
}

void TfrmBase::qryMainAfterPost() {
    SetBrowseButtons();
}

void TfrmBase::qryMainAfterCancel() {
    SetBrowseButtons();
}

QString TfrmBase::reportFolder() {
    const QString& set = reportFolderSetting();
    return set.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report"))
                         : set;
}

void TfrmBase::setReportFolder(const QString& folder) {
    reportFolderSetting() = folder;
}

void TfrmBase::LoadTemplates() {
    db::ResultSet rows;
    try {
        rows = dm().conSys.select(QString::fromUtf16(kTemplatesSql), {{QStringLiteral("node"), NodeID}});
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    for (const db::Row& r : rows.rows) {
        const QString name = r[0].toString();
        cbbReport->addItem(name);
        // The name becomes part of a file path, so only names that pass this check are written to
        // disk; others still appear in the list.
        if (!isBareTemplateName(name.trimmed()))
            continue;
        QDir().mkpath(reportFolder());
        const QString path = QDir(reportFolder()).filePath(name.trimmed() + QStringLiteral(".rls"));
        const QFileInfo file(path);
        const QDateTime stored = r[1].toDateTime();
        // Writes the file if it is missing or older than the stored template: one updated at 10:05
        // replaces a file of 09:40 but not one of 10:30. With no valid stored time, only a missing
        // file is written.
        if (!file.exists() || (stored.isValid() && stored > file.lastModified().toLocalTime()))
            WriteTemplateFile(r[2], path);
    }
    if (!rows.rows.empty())
        cbbReport->setCurrentIndex(0);
}

void TfrmBase::WriteTemplateFile(const QVariant& id, const QString& path) {
    try {
        // The body is read before the file is opened, because opening truncates it. A failed read
        // thus leaves the existing file intact.
        const QVariant entity =
            dm().conSys.scalar(QString::fromUtf16(kTemplateEntitySql),
                               {{QStringLiteral("id"), id}, {QStringLiteral("node"), NodeID}});
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(entity.toByteArray());
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
}

// Must build the name just as LoadTemplates does, trimmed and with the .rls ending, or the written
// file would not be found.
QString TfrmBase::templatePath() const {
    return QDir(reportFolder()).filePath(cbbReport->currentText().trimmed() + QStringLiteral(".rls"));
}

// Adds the base form itself, then lets the other form groups add their own entries through their
// register functions.
void registerBaseForms() {
    FormRegistry::instance().add(
        {QStringLiteral("TfrmBase"), QStringLiteral("基类模板"), FormStyle::Child,
         [](QWidget* parent) -> QWidget* { return TfrmBase::create<TfrmBase>(parent); }});
    registerDialogBases();
    registerGridForms();
    registerBillForms();
    registerBatEditForms();
    registerCxRptForms();
    registerPivotForms();
}

}  // namespace torva::forms
