#include "assets/UAmDb.h"

#include "assets/UAmCardPanel.h"
#include "framework/core/Udm.h"
#include "framework/forms/linespage.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::assets {

namespace {

// %1 the user filter.
constexpr char16_t kListSql[] =
    uR"(select * from Am_TransferZd where ddate >= :bdate and ddate < :edate%1 order by djbh)";
constexpr char16_t kLinesSql[] = uR"(select * from Am_TransferMx where djbh = :djbh order by id)";
constexpr char16_t kDropLinesSql[] = uR"(delete from Am_TransferMx where djbh = :djbh)";
constexpr char16_t kCardsSql[] =
    uR"(select facode, faname from Am_Card where deleteFlag = '0' and isList = '0' order by facode)";
constexpr char16_t kLineCardSql[] =
    uR"(select DeptCode, FOwner, FLocation, Admin from Am_card where compid = :compid and facode = :facode
and isList = '0')";

const char16_t kNoCard[] = u"此资产编号不存在！";

constexpr forms::LineColumn kLineColumns[] = {
    {u"项次", u"id", 40, ui::EditorKind::Text, true},
    {u"资产编号", u"FaCode", 90, ui::EditorKind::ButtonEdit, false},
    {u"资产名称", u"FaCode", 110, ui::EditorKind::LookupCombo, true},
    {u"原使用厂别", u"FactIDOld", 60, ui::EditorKind::Text, true},
    {u"原使用厂别名称", u"FactIDOld", 80, ui::EditorKind::LookupCombo, true},
    {u"新使用厂别", u"FactIDNew", 60, ui::EditorKind::ButtonEdit, false},
    {u"新使用厂别名称", u"FactIDNew", 80, ui::EditorKind::LookupCombo, true},
    {u"原保管部门", u"DeptIDOld", 60, ui::EditorKind::Text, true},
    {u"原保管部门名称", u"DeptIDOld", 80, ui::EditorKind::LookupCombo, true},
    {u"新保管部门", u"DeptIDNew", 60, ui::EditorKind::ButtonEdit, false},
    {u"新保管部门名称", u"DeptIDNew", 80, ui::EditorKind::LookupCombo, true},
    {u"原保管人", u"OwnerOld", 60, ui::EditorKind::Text, true},
    {u"原保管人姓名", u"OwnerOld", 70, ui::EditorKind::LookupCombo, true},
    {u"新保管人", u"OwnerNew", 60, ui::EditorKind::ButtonEdit, false},
    {u"新保管人姓名", u"OwnerNew", 70, ui::EditorKind::LookupCombo, true},
    {u"原存放地点", u"LocationOld", 90, ui::EditorKind::Text, true},
    {u"新存放地点", u"LocationNew", 90, ui::EditorKind::Text, false},
    {u"变更所属厂别", u"ChangeOwner", 70, ui::EditorKind::Check, false},
    {u"备注信息", u"remark", 120, ui::EditorKind::Text, false}};

}  // namespace

TfrmAMdb::TfrmAMdb(QWidget* parent)
    : forms::TfrmBaseGrid(parent),
      qryDetail(this),
      qryFactory(this),
      qryEmployee(this),
      qryDept(this),
      qryAuditResult(this),
      qryCards(this) {
    setObjectName(QStringLiteral("frmAMdb"));
    setWindowTitle(QStringLiteral("资产调拨"));
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);
    gdtv->addColumns({{u"单据编号", u"djbh", 110},
                      {u"调拨日期", u"ddate", 90},
                      {u"账载日期", u"zzrq", 90},
                      {u"录入人员", u"updid", 60},
                      {u"录入时间", u"updtime", 120},
                      {u"审核人员", u"shry", 60},
                      {u"审核日期", u"shrq", 90},
                      {u"审核结果", u"shjg", 60},
                      {u"备注信息", u"bzxx", 120}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout();
    filter = forms::addDateRange(filterRow, pnlMain, QStringLiteral("调拨日期"), QStringLiteral("录入人员"),
                                 QStringLiteral("edtUser"));
    filterRow->addStretch();
    panel->addLayout(filterRow);

    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 3, QStringLiteral("edt"));
    block.add<ui::DbEdit>(0, 0, QStringLiteral("单据编号"), QStringLiteral("djbh"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("调拨日期"), QStringLiteral("ddate"), true);
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("账载日期"), QStringLiteral("zzrq"), true);
    block.add<ui::DbEdit>(1, 0, QStringLiteral("录入人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbEdit>(1, 1, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    block.add<ui::DbEdit>(1, 2, QStringLiteral("审核结果"), QStringLiteral("shjg"))->keepReadOnly = true;
    block.add<ui::DbEdit>(2, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3);
    block.stretchEditorColumns();
    auto* top = new QHBoxLayout();
    top->addWidget(editors, 1);
    panel->addLayout(top);

    auto* tabs = new QTabWidget(pnlMain);
    const forms::LinesPage lines =
        forms::makeLinesPage(tabs, qryDetail, kLineColumns,
                             {{&spdDNew, u"spdDNew", u"新增", [this] { spdDNewClick(); }},
                              {&spdDEdit, u"spdDEdit", u"修改", [this] { spdDEditClick(); }},
                              {&spdDDel, u"spdDDel", u"删除", [this] { spdDDelClick(); }},
                              {&spdDSave, u"spdDSave", u"保存", [this] { spdDSaveClick(); }},
                              {&spdDCancel, u"spdDCancel", u"取消", [this] { spdDCancelClick(); }}});
    gdtvDetail = lines.grid;
    tabs->addTab(lines.page, QStringLiteral("调拨明细"));
    panel->addWidget(tabs, 1);
    pnlCard = new AmCardPanel(pnlMain);
    panel->addWidget(pnlCard);

    qryDetail.setConnection(&dm().dbcon);
    qryDetail.setSQL(QString::fromUtf16(kLinesSql));
    qryDetail.setMaster(&qryMain, {{QStringLiteral("djbh"), QStringLiteral("djbh")}});
    qryDetail.onNewRecord.add(
        [](db::Dataset& d) { d.setValue(QStringLiteral("ChangeOwner"), QStringLiteral("0")); });
    qryDetail.beforePost.add([this](db::Dataset&) { dstDetailBeforePost(); });
    // Deleting a transfer deletes its lines with it.
    qryMain.beforeDelete.add([this](db::Dataset&) {
        dm().dbcon.exec(QString::fromUtf16(kDropLinesSql),
                        {{QStringLiteral("djbh"), qryMain.value(QStringLiteral("djbh"))}});
    });
    for (db::Dataset* d : {&qryFactory, &qryEmployee, &qryDept, &qryAuditResult, &qryCards})
        d->setConnection(&dm().dbcon);
    pnlCard->follow(qryDetail, QStringLiteral("FaCode"));
    connect(pnlCard, &AmCardPanel::doubleClicked, this,
            [this] { forms::runHandler([this] { cxDBImage1DblClick(); }); });
    connect(gdtvDetail, &ui::GridTableView::editButtonClicked, this,
            [this](int, int column) { forms::runHandler([this, column] { lineButton(column); }); });
    qryMain.afterScroll.add([this](db::Dataset&) { gdtvCellClick(); });
}

void TfrmAMdb::lineButton(int column) {
    const QString field = gdtvDetail->column(column).fieldName;
    const std::pair<const char*, void (TfrmAMdb::*)()> handlers[] = {
        {"FaCode", &TfrmAMdb::btvDetailColumn1PropertiesButtonClick},
        {"FactIDNew", &TfrmAMdb::btvDetailColumn5PropertiesButtonClick},
        {"DeptIDNew", &TfrmAMdb::btvDetailColumn9PropertiesButtonClick},
        {"OwnerNew", &TfrmAMdb::btvDetailColumn13PropertiesButtonClick}};
    for (const auto& [name, handler] : handlers)
        if (field == QLatin1String(name))
            (this->*handler)();
}

void TfrmAMdb::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    lib::LoadEmployees(qryEmployee);
    lib::LoadFactories(qryFactory);
    lib::LoadDepartments(qryDept);
    lib::LoadAuditResults(qryAuditResult);
    ui::showLookupItems(qryAuditResult, nullptr, gdtv, QStringLiteral("shjg"));
    dm().OpenBizQuery(QString::fromUtf16(kCardsSql), qryCards);
    const std::pair<const char16_t*, db::Dataset*> names[] = {
        {u"资产名称", &qryCards},       {u"原使用厂别名称", &qryFactory}, {u"新使用厂别名称", &qryFactory},
        {u"原保管部门名称", &qryDept},  {u"新保管部门名称", &qryDept},    {u"原保管人姓名", &qryEmployee},
        {u"新保管人姓名", &qryEmployee}};
    for (const auto& [caption, list] : names) showNameColumn(gdtvDetail, QString::fromUtf16(caption), *list);
    filter.lastDays(30);
}

void TfrmAMdb::spdQueryClick() {
    const QString user = filter.text->text().trimmed();
    db::Params p = filter.params();
    if (!user.isEmpty())
        p.set(QStringLiteral("updid"), user);
    dm().OpenBizQuery(
        QString::fromUtf16(kListSql).arg(user.isEmpty() ? QString() : QStringLiteral(" and updid = :updid")),
        qryMain, p);
    if (!qryMain.active())
        return;
    dm().ReadColWidths(*gdtv, windowTitle());
    if (!qryDetail.active())
        qryDetail.open();
    dm().ReadColWidths(*gdtvDetail, windowTitle() + QStringLiteral("Detail"));
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    gdtvCellClick();
}

void TfrmAMdb::spdAddClick() {
    if (!qryMain.active())
        spdQueryClick();
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    qryMain.setValue(QStringLiteral("ddate"), today);
    qryMain.setValue(QStringLiteral("zzrq"), today);
    qryMain.setValue(QStringLiteral("djbh"), dm().NewBillNo(QStringLiteral("资产调拨"), dm().FactID, now));
    qryMain.setValue(QStringLiteral("compid"), dm().CompID);
    qryMain.setValue(QStringLiteral("updid"), dm().UserID);
    qryMain.setValue(QStringLiteral("updtime"), now);
}

void TfrmAMdb::spdEditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    forms::TfrmBaseGrid::spdEditClick();
}

// The transfer and its lines go in one transaction.
void TfrmAMdb::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    db::Transaction transaction(dm().dbcon);
    forms::TfrmBaseGrid::spdDeleteClick();
    transaction.commit();
}

void TfrmAMdb::CheckEditFlag() {
    if (qryMain.editing()) {
        lib::CheckHeaderSaved(qryMain);
        return;
    }
    lib::CheckBillAudited(text(qryMain, "shjg"));
    lib::CheckMonthClosed(dm().FactID, qryMain.value(QStringLiteral("zzrq")));
}

void TfrmAMdb::spdAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckEditFlag();
    lib::AuditHeader(qryMain, true);
    gdtvCellClick();
}

void TfrmAMdb::spdAntiAuditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    lib::CheckMonthClosed(dm().FactID, qryMain.value(QStringLiteral("zzrq")));
    lib::AuditHeader(qryMain, false);
    gdtvCellClick();
}

// An unaudited transfer may be audited and its lines edited; an audited one only un-audited.
void TfrmAMdb::gdtvCellClick() {
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
    const bool audited =
        qryMain.active() && !qryMain.isEmpty() && text(qryMain, "shjg") == QLatin1String("1");
    for (QToolButton* b : {spdDNew, spdDEdit, spdDDel, spdDSave, spdDCancel}) b->setEnabled(!audited);
}

void TfrmAMdb::spdColWidthClick() {
    if (gdtvDetail->hasFocus())
        dm().SaveColWidths(*gdtvDetail, windowTitle() + QStringLiteral("Detail"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

void TfrmAMdb::cxDBImage1DblClick() {
    pnlCard->zoom();
}

void TfrmAMdb::spdDNewClick() {
    if (!qryMain.active() || qryMain.isEmpty() || !qryDetail.active())
        return;
    CheckEditFlag();
    qryDetail.append();
}

void TfrmAMdb::spdDEditClick() {
    if (!qryMain.active() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    CheckEditFlag();
    qryDetail.edit();
}

void TfrmAMdb::spdDDelClick() {
    if (!qryMain.active() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    CheckEditFlag();
    qryDetail.remove();
}

void TfrmAMdb::spdDSaveClick() {
    if (!qryDetail.active())
        return;
    CheckEditFlag();
    if (qryDetail.editing())
        qryDetail.post();
}

void TfrmAMdb::spdDCancelClick() {
    if (!qryDetail.active())
        return;
    CheckEditFlag();
    if (qryDetail.editing())
        qryDetail.cancel();
}

// A line names a fixed asset of the login company: a card typed rather than picked is checked too.
void TfrmAMdb::dstDetailBeforePost() {
    qryDetail.setValue(QStringLiteral("djbh"), qryMain.value(QStringLiteral("djbh")));
    const db::Params card{{QStringLiteral("compid"), dm().CompID},
                          {QStringLiteral("facode"), text(qryDetail, "FaCode")}};
    if (dm().dbcon.select(QString::fromUtf16(kLineCardSql), card).rows.empty())
        throw db::RefusedError(QString::fromUtf16(kNoCard));
}

void TfrmAMdb::ReadLineCard() {
    const db::ResultSet rs = dm().dbcon.select(
        QString::fromUtf16(kLineCardSql),
        {{QStringLiteral("compid"), dm().CompID}, {QStringLiteral("facode"), text(qryDetail, "FaCode")}});
    const std::pair<const char*, int> old[] = {
        {"DeptIDOld", 0}, {"FactIDOld", 1}, {"LocationOld", 2}, {"OwnerOld", 3}};
    for (const auto& [field, at] : old)
        qryDetail.setValue(QString::fromLatin1(field),
                           rs.rows.empty() ? QVariant() : rs.rows.front().at(size_t(at)));
    if (rs.rows.empty())
        throw db::RefusedError(QString::fromUtf16(kNoCard));
}

void TfrmAMdb::btvDetailColumn1PropertiesButtonClick() {
    if (!qryDetail.active())
        return;
    CheckEditFlag();
    if (lib::PickGenQueryDS(qryDetail, QStringLiteral("FaCode"), QStringLiteral("选择资产编号")))
        ReadLineCard();
}

void TfrmAMdb::btvDetailColumn5PropertiesButtonClick() {
    if (!qryDetail.active())
        return;
    CheckEditFlag();
    lib::PickFactoryDS(qryDetail, QStringLiteral("FactIDNew"));
}

void TfrmAMdb::btvDetailColumn9PropertiesButtonClick() {
    if (!qryDetail.active())
        return;
    CheckEditFlag();
    lib::PickDepartmentDS(qryDetail, QStringLiteral("DeptIDNew"), dm().CompID);
}

void TfrmAMdb::btvDetailColumn13PropertiesButtonClick() {
    if (!qryDetail.active())
        return;
    CheckEditFlag();
    lib::PickEmployeeDS(qryDetail, QStringLiteral("OwnerNew"));
}

}  // namespace torva::assets
