/*
 * Shows work cards as a list with the current card's header and lines, and lets the user complete,
 * add and delete them. spdQueryClick opens qryMain from the filter bar and reopens dstDetail,
 * which follows it through the card number. FormShow loads the lookup lists that turn stored codes
 * into names in the editors and both grids. Typing alone does not start an edit here, and a
 * pending line is posted before a query or closing. The click handlers are virtual, so a derived
 * screen can change what a button does.
 */
#include "fleet/UVfWorkCard.h"

#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::fleet {

namespace {

constexpr char16_t kListSql[] =
    uR"(select * from Vf_WorkCardZd where pgrq >= :bdate and pgrq < :edate%1 order by gkbh)";
constexpr char16_t kEmployeeFilter[] = u" and ygbh = :ygbh";
constexpr char16_t kLinesSql[] = uR"(select * from Vf_WorkCardMx where gkbh = :gkbh order by itemid)";

const char16_t kEditFirst[] = u"请先点击修改按钮，然后进行编辑！";

// The assessment columns come last (TfrmVfWorkCard::kFirstAssessmentColumn) and show on the
// assessment screen only.
constexpr forms::LineColumn kLineColumns[] = {{u"项次", u"itemid", 40, ui::EditorKind::Text, true},
                                              {u"维修单号", u"wxdh", 110, ui::EditorKind::Text, true},
                                              {u"设备编码", u"sbbm", 70, ui::EditorKind::Text, true},
                                              {u"设备名称", u"sbbm", 80, ui::EditorKind::LookupCombo, true},
                                              {u"维修项目", u"wxxm", 70, ui::EditorKind::Text, true},
                                              {u"项目内容", u"wxxm", 130, ui::EditorKind::LookupCombo, true},
                                              {u"标准工时", u"bzgs", 60, ui::EditorKind::Text, true},
                                              {u"工作摘要", u"gzzy", 160, ui::EditorKind::Text, false},
                                              {u"正常待工", u"zcdg", 60, ui::EditorKind::Text, false},
                                              {u"待料时间", u"dlsj", 60, ui::EditorKind::Text, false},
                                              {u"正常在途", u"zczt", 60, ui::EditorKind::Text, false},
                                              {u"正常工作", u"zcgz", 60, ui::EditorKind::Text, false},
                                              {u"加班在途", u"jbzt", 60, ui::EditorKind::Text, false},
                                              {u"加班工作", u"jbgz", 60, ui::EditorKind::Text, false},
                                              {u"特加在途", u"tjzt", 60, ui::EditorKind::Text, false},
                                              {u"特加工作", u"tjgz", 60, ui::EditorKind::Text, false},
                                              {u"评估人员", u"pgry", 70, ui::EditorKind::ButtonEdit, false},
                                              {u"人员名称", u"pgry", 80, ui::EditorKind::LookupCombo, true},
                                              {u"评估结果", u"pgjg", 60, ui::EditorKind::Check, false},
                                              {u"评估内容", u"pgnr", 160, ui::EditorKind::Text, false}};

}  // namespace

TfrmVfWorkCard::TfrmVfWorkCard(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      dstDetail(this),
      qryEmployee(this),
      qryRepairItem(this),
      qryCategory(this),
      qryVehicle(this),
      qryEquipmentClass(this) {
    setObjectName(QStringLiteral("frmVfWorkCard"));
    setWindowTitle(QStringLiteral("工时卡"));

    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    filter = forms::addDateRange(query, pnlQry, QStringLiteral("派工日期"), QStringLiteral("员工编号"),
                                 QStringLiteral("edtEmployee"), 0);

    gdtv->addColumns({{u"工时卡编号", u"gkbh", 110},
                      {u"员工编号", u"ygbh", 70},
                      {u"员工名称", u"ygbh", 80},
                      {u"派工日期", u"pgrq", 90},
                      {u"工作日期", u"gzrq", 90},
                      {u"批准人员", u"pzry", 70},
                      {u"审批人员", u"spry", 70},
                      {u"备注信息", u"bzxx", 160}});
    // Columns 1 and 2 both hold ygbh: the first shows the code, this one the name found for it in
    // the employee list.
    gdtv->column(2).editor = ui::EditorKind::LookupCombo;
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(pnlMain);
    auto* headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid card(headerGrid, &dsMain, 2, QStringLiteral("dbedt"));
    const auto shown = [](auto* editor) {
        editor->keepReadOnly = true;
        return editor;
    };
    // Puts a person's name beside the code, bound to the same field. FormShow finds the combo by
    // its object name, dblcbName plus the field (dblcbNameygbh for ygbh), so the two places must
    // agree.
    const auto name = [&](int row, int pair, const QString& field) {
        card.place(row, pair, QString(),
                   shown(ui::boundEditor<ui::DbLookupCombo>(header, &dsMain, field,
                                                            QStringLiteral("dblcbName") + field)));
    };
    shown(card.add<ui::DbEdit>(0, 0, QStringLiteral("工时卡编号"), QStringLiteral("gkbh")));
    card.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("员工编号"), QStringLiteral("ygbh"), false, btnYgbh,
                                   QStringLiteral("btnYgbh"));
    name(1, 1, QStringLiteral("ygbh"));
    card.add<ui::DbDateEdit>(2, 0, QStringLiteral("派工日期"), QStringLiteral("pgrq"));
    card.add<ui::DbDateEdit>(2, 1, QStringLiteral("工作日期"), QStringLiteral("gzrq"));
    card.addWithButton<ui::DbEdit>(3, 0, QStringLiteral("批准人员"), QStringLiteral("pzry"), false, btnPzry,
                                   QStringLiteral("btnPzry"));
    name(3, 1, QStringLiteral("pzry"));
    card.addWithButton<ui::DbEdit>(4, 0, QStringLiteral("审批人员"), QStringLiteral("spry"), false, btnSpry,
                                   QStringLiteral("btnSpry"));
    name(4, 1, QStringLiteral("spry"));
    card.add<ui::DbEdit>(5, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 2);
    shown(card.add<ui::DbEdit>(6, 0, QStringLiteral("更新人员"), QStringLiteral("updid")));
    shown(card.add<ui::DbDateEdit>(6, 1, QStringLiteral("更新时间"), QStringLiteral("updtime")))
        ->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    card.stretchEditorColumns();
    panel->addWidget(header);
    // The lambdas here and on the line buttons call virtual methods at the click, so an override
    // in a derived screen is the one that runs.
    connect(btnYgbh, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { ygbhPropertiesButtonClick(); }); });
    connect(btnPzry, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { pzryPropertiesButtonClick(); }); });
    connect(btnSpry, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { spryPropertiesButtonClick(); }); });

    const forms::LinesPage lines =
        forms::makeLinesPage(pnlMain, dstDetail, kLineColumns,
                             {{&spdDEdit, u"spdDEdit", u"修改(&E)", [this] { spdDEditClick(); }},
                              {&spdDDelete, u"spdDDelete", u"删除(&D)", [this] { btnDetailWidthClick(); }},
                              {&spdDSave, u"spdDSave", u"保存(&S)", [this] { spdDSaveClick(); }},
                              {&spdDCancel, u"spdDCancel", u"取消(&C)", [this] { spdDCancelClick(); }}});
    gdtvDetail = lines.grid;
    // The line number and the assessment columns are hidden here; the assessment screen shows the latter.
    for (int c = 0; c < gdtvDetail->columnCount(); ++c)
        gdtvDetail->column(c).visible = c > 0 && c < kFirstAssessmentColumn;
    // Of the 20 columns, 1 to 15 are now shown, and 0 and 16 to 19 are hidden.
    gdtvDetail->applyColumns();
    gdtvDetail->setAutoEdit(false);
    panel->addWidget(lines.page, 1);
    // The column is told by its field, not its position, so reordering does not break it. The name
    // column beside it has the same field but is a lookup, not a button editor.
    connect(gdtvDetail, &ui::GridTableView::editButtonClicked, this, [this](int, int column) {
        if (gdtvDetail->column(column).fieldName == QLatin1String("pgry"))
            forms::runHandler([this] { btvDetailColumn15PropertiesButtonClick(); });
    });

    dstDetail.setConnection(&dmod().dbcon);
    dstDetail.setSQL(QString::fromUtf16(kLinesSql));
    dstDetail.setMaster(&qryMain, {{QStringLiteral("gkbh"), QStringLiteral("gkbh")}});
    for (db::Dataset* d : {&qryEmployee, &qryRepairItem, &qryCategory, &qryVehicle, &qryEquipmentClass})
        d->setConnection(&dmod().dbcon);
}

// The order matters: the lists are loaded first, because the items handed to the combos and grids
// afterwards are taken from them.
void TfrmVfWorkCard::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    {
        ui::BusyCursor busy;
        lib::LoadEmployees(qryEmployee);
        lib::LoadRepairItems(qryRepairItem);
        lib::LoadRepairCategories(qryCategory);
        lib::LoadVehicles(qryVehicle);
        lib::LoadEquipmentClasses(qryEquipmentClass);
    }
    for (const char* field : {"ygbh", "pzry", "spry"})
        for (ui::DbLookupCombo* combo :
             findChildren<ui::DbLookupCombo*>(QStringLiteral("dblcbName") + QLatin1String(field)))
            ui::showLookupItems(qryEmployee, combo, nullptr, QLatin1String(field));
    ui::showLookupItems(qryEmployee, nullptr, gdtv, QStringLiteral("ygbh"));
    // The numbers are positions in kLineColumns: 3 is the equipment name, 5 the repair item's text
    // and 16 + 1 = 17 the assessor's name. A column inserted there shifts them, so they must be
    // changed together.
    ui::showLookupItems(qryVehicle, gdtvDetail, 3);
    ui::showLookupItems(qryRepairItem, gdtvDetail, 5);
    ui::showLookupItems(qryEmployee, gdtvDetail, kFirstAssessmentColumn + 1);
    gdtvDetail->applyColumns();
    filter.lastDays(30);
}

void TfrmVfWorkCard::FormClose() {
    forms::runHandler([this] { postLine(); });
    forms::TfrmBaseGrid::FormClose();
}

// Does nothing when the lines are closed or no edit is pending, so callers need not check first.
void TfrmVfWorkCard::postLine() {
    if (dstDetail.active() && dstDetail.editing())
        dstDetail.post();
}

// The pending line is posted before the list is replaced under it. The employee condition and its
// parameter are added together or not at all: with a blank filter field the SQL names no :ygbh.
void TfrmVfWorkCard::spdQueryClick() {
    postLine();
    const QString employee = filter.text->text().trimmed();
    db::Params p = filter.params();
    if (!employee.isEmpty())
        p.set(QStringLiteral("ygbh"), employee);
    dmod().OpenBizQuery(QString::fromUtf16(kListSql).arg(
                            employee.isEmpty() ? QString() : QString::fromUtf16(kEmployeeFilter)),
                        qryMain, p);
    dmod().ReadColWidths(*gdtv, windowTitle());
    // Without an open list there is no card to read lines for, so the lines and the buttons are
    // left as they are.
    if (!qryMain.active())
        return;
    dstDetail.close();
    dstDetail.open();
    // The suffix keeps the line grid's widths apart from the list's; spdColWidthClick must save
    // under the same key.
    dmod().ReadColWidths(*gdtvDetail, windowTitle() + QStringLiteral("Detail"));
    SetBrowseButtons();
    // A header edit has to be begun explicitly; SelectEmployee checks for that state.
    dsMain.setAutoEdit(false);
}

// A card added by hand is numbered under 工时卡, dated today.
void TfrmVfWorkCard::spdAddClick() {
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    // If the base class did not begin a new record, no card number is drawn and no values are set.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // One reading of the clock serves the number, both dates and the update time, so they cannot
    // fall on different days around midnight.
    qryMain.setValue(QStringLiteral("gkbh"), dmod().NewBillNo(QStringLiteral("工时卡"), dmod().FactID, now));
    // The dates carry no time of day: a card added at 14:30 is dated 00:00 of that day.
    qryMain.setValue(QStringLiteral("pgrq"), QDateTime(now.date(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("gzrq"), QDateTime(now.date(), QTime(0, 0)));
    qryMain.setValue(QStringLiteral("compid"), dmod().CompID);
    qryMain.setValue(QStringLiteral("updid"), dmod().UserID);
    qryMain.setValue(QStringLiteral("updtime"), now);
}

// False both while the list is closed and when it has no rows, so a handler may read the current
// card once this returns true.
bool TfrmVfWorkCard::hasCard() {
    return qryMain.active() && !qryMain.isEmpty();
}

// The card is deleted by a stored procedure, not through the dataset, so the list is read again
// afterwards to show the result.
void TfrmVfWorkCard::spdDeleteClick() {
    if (!hasCard())
        return;
    lib::ConfirmExecProc(QStringLiteral("PVf_WorkCardDelete"), QStringLiteral("@gskbh"),
                         qryMain.value(QStringLiteral("gkbh")).toString().trimmed());
    spdQueryClick();
}

// Focus decides which grid's widths are saved: the line grid's when it has the focus, otherwise
// the base class handles the click.
void TfrmVfWorkCard::spdColWidthClick() {
    if (gdtvDetail->hasFocus())
        dmod().SaveColWidths(*gdtvDetail, windowTitle() + QStringLiteral("Detail"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

// Shared by the three header pick buttons. Unless the dataset is already being edited the user
// gets a message instead of the pick, so merely looking at a card cannot change it this way.
void TfrmVfWorkCard::SelectEmployee(db::Dataset& query, const QString& field) {
    if (!query.editing()) {
        ui::information(QString::fromUtf16(kEditFirst));
        return;
    }
    lib::PickEmployee(query, field);
}

void TfrmVfWorkCard::ygbhPropertiesButtonClick() {
    SelectEmployee(qryMain, QStringLiteral("ygbh"));
}

void TfrmVfWorkCard::pzryPropertiesButtonClick() {
    SelectEmployee(qryMain, QStringLiteral("pzry"));
}

void TfrmVfWorkCard::spryPropertiesButtonClick() {
    SelectEmployee(qryMain, QStringLiteral("spry"));
}

void TfrmVfWorkCard::btvDetailColumn15PropertiesButtonClick() {
    if (dstDetail.active() && !dstDetail.isEmpty())
        lib::PickEmployeeDS(dstDetail, QStringLiteral("pgry"));
}

void TfrmVfWorkCard::spdDEditClick() {
    forms::editLine(dstDetail);
}

// Saving is just posting the pending line; without one the click has no effect.
void TfrmVfWorkCard::spdDSaveClick() {
    postLine();
}

void TfrmVfWorkCard::spdDCancelClick() {
    forms::cancelLine(dstDetail);
}

// The focused line's own number is deleted, so a sorted grid never deletes another line.
void TfrmVfWorkCard::btnDetailWidthClick() {
    // Runs from the 删除 button, whatever its name suggests. Without a card or a current line there
    // is no key to delete by.
    if (!hasCard() || !dstDetail.active() || dstDetail.isEmpty())
        return;
    lib::DeleteDetailLine(QStringLiteral("Vf_WorkCardMx"), QStringLiteral("gkbh"),
                          qryMain.value(QStringLiteral("gkbh")),
                          dstDetail.value(QStringLiteral("itemid")).toInt());
    // The deletion is given the table and the keys but not the dataset, so the lines must be read
    // again for the row to leave the grid.
    dstDetail.reopen();
}

}  // namespace torva::fleet
