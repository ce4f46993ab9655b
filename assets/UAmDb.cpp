/*
 * Runs the asset transfer screen, where a line moves a card to a new factory, department, keeper
 * or place. The header and lines come from the base class driven by kSpec; picking a card fills
 * the old values of the line, and the user enters the new ones. CheckEditFlag and CheckLineFlag
 * guard the steps by audit state and posting month, with a looser rule while the header is being
 * typed. The card of a line is checked again in dstDetailBeforePost when the line is stored.
 * Moving to another transfer refreshes the audit and line buttons through ShowAuditState.
 */
#include "assets/UAmDb.h"

#include "assets/UAmCardPanel.h"
#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UAmPub.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QToolButton>

namespace torva::assets {

namespace {

// %1 the user filter.
constexpr char16_t kListSql[] =
    uR"(select * from Am_TransferZd where ddate >= :bdate and ddate < :edate%1 order by djbh)";
constexpr char16_t kLinesSql[] = uR"(select * from Am_TransferMx where djbh = :djbh order by id)";
constexpr char16_t kUserFilter[] = u" and updid = :updid";
// The month of the login factory guards the document; it is deleted with its lines in one go.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kUserFilter,
                                .textParam = u"updid",
                                .linesSql = kLinesSql,
                                .key = u"djbh",
                                .dateField = u"ddate",
                                .monthField = u"zzrq",
                                .linesTable = u"Am_TransferMx",
                                .deleteProc = nullptr,
                                .deleteParam = nullptr,
                                .widthsKey = u"资产调拨Detail",
                                .widthsByLinesFocus = true,
                                .byCompany = false,
                                .factoryOnAdd = false,
                                .keyOnNewLine = false};
constexpr char16_t kDropLinesSql[] = uR"(delete from Am_TransferMx where djbh = :djbh)";
constexpr char16_t kCardsSql[] =
    uR"(select facode, faname from Am_Card where deleteFlag = '0' and isList = '0' order by facode)";
// ReadLineCard takes these columns by position, so a new column belongs at the end. The isList
// condition makes a card with another value there count as not found.
constexpr char16_t kLineCardSql[] =
    uR"(select DeptCode, FOwner, FLocation, Admin from Am_card where compid = :compid and facode = :facode
and isList = '0')";

const char16_t kNoCard[] = u"此资产编号不存在！";

// Each name column repeats the field of the code column before it, so FormShow tells them apart by
// caption, and a caption changed here must be changed there too. The pick buttons are tied to the
// ButtonEdit columns by field name.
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
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryFactory(this),
      qryEmployee(this),
      qryDept(this),
      qryCards(this) {
    setObjectName(QStringLiteral("frmAMdb"));
    setWindowTitle(QStringLiteral("资产调拨"));
    gdtv->addColumns({{u"单据编号", u"djbh", 110},
                      {u"调拨日期", u"ddate", 90},
                      {u"账载日期", u"zzrq", 90},
                      {u"录入人员", u"updid", 60},
                      {u"录入时间", u"updtime", 120},
                      {u"审核人员", u"shry", 60},
                      {u"审核日期", u"shrq", 90},
                      {u"审核结果", u"shjg", 60},
                      {u"备注信息", u"bzxx", 120}});

    addFilter(QStringLiteral("调拨日期"), QStringLiteral("录入人员"), QStringLiteral("edtUser"));

    ui::EditorGrid block = addHeader(false);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("单据编号"), QStringLiteral("djbh"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("调拨日期"), QStringLiteral("ddate"), true);
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("账载日期"), QStringLiteral("zzrq"), true);
    block.add<ui::DbEdit>(1, 0, QStringLiteral("录入人员"), QStringLiteral("updid"))->keepReadOnly = true;
    block.add<ui::DbEdit>(1, 1, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    addAuditResult(block, 1, 2);
    block.add<ui::DbEdit>(2, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3);
    block.stretchEditorColumns();

    addLinesPage(QStringLiteral("调拨明细"), kLineColumns);
    pnlCard = new AmCardPanel(pnlMain);
    panel->addWidget(pnlCard);

    qryDetail.onNewRecord.add(
        [](db::Dataset& d) { d.setValue(QStringLiteral("ChangeOwner"), QStringLiteral("0")); });
    // Deleting a transfer deletes its lines with it.
    qryMain.beforeDelete.add([this](db::Dataset&) {
        dm().dbcon.exec(QString::fromUtf16(kDropLinesSql),
                        {{QStringLiteral("djbh"), qryMain.value(QStringLiteral("djbh"))}});
    });
    connectLists({&qryFactory, &qryEmployee, &qryDept, &qryCards});
    pnlCard->follow(qryDetail, QStringLiteral("FaCode"));
    connect(pnlCard, &AmCardPanel::doubleClicked, this,
            [this] { forms::runHandler([this] { cxDBImage1DblClick(); }); });
    // The digits in the handler names are the column positions from 0 (FaCode 1, FactIDNew 5,
    // DeptIDNew 9, OwnerNew 13), but the tie is the field name, so moving a column does not break
    // it.
    setLineButtons({{QStringLiteral("FaCode"), [this] { btvDetailColumn1PropertiesButtonClick(); }},
                    {QStringLiteral("FactIDNew"), [this] { btvDetailColumn5PropertiesButtonClick(); }},
                    {QStringLiteral("DeptIDNew"), [this] { btvDetailColumn9PropertiesButtonClick(); }},
                    {QStringLiteral("OwnerNew"), [this] { btvDetailColumn13PropertiesButtonClick(); }}});
    // Keeps the buttons in step with the current transfer when the row changes by other means than
    // a click.
    qryMain.afterScroll.add([this](db::Dataset&) { gdtvCellClick(); });
}

void TfrmAMdb::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    lib::LoadEmployees(qryEmployee);
    lib::LoadFactories(qryFactory);
    lib::LoadDepartments(qryDept);
    dm().OpenBizQuery(QString::fromUtf16(kCardsSql), qryCards);
    // Four lists serve seven name columns. They must be open by now, as showNameColumn copies
    // their items into the columns.
    const std::pair<const char16_t*, db::Dataset*> names[] = {
        {u"资产名称", &qryCards},       {u"原使用厂别名称", &qryFactory}, {u"新使用厂别名称", &qryFactory},
        {u"原保管部门名称", &qryDept},  {u"新保管部门名称", &qryDept},    {u"原保管人姓名", &qryEmployee},
        {u"新保管人姓名", &qryEmployee}};
    for (const auto& [caption, list] : names) showNameColumn(gdtvDetail, QString::fromUtf16(caption), *list);
}

// The transfer and its lines go in one transaction.
void TfrmAMdb::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckEditFlag(forms::BillStep::Delete);
    db::Transaction transaction(dm().dbcon);
    // The call names TfrmBaseGrid, so delete handling of TfrmBaseGridBill is skipped; the lines go
    // through the beforeDelete hook, inside this transaction. A throw on the way leaves before the
    // commit.
    forms::TfrmBaseGrid::spdDeleteClick();
    transaction.commit();
}

// The header's edit and delete check its audit only, its save nothing; the un-audit the month;
// the audit and the lines the line guard.
void TfrmAMdb::CheckEditFlag(forms::BillStep step) {
    switch (step) {
        case forms::BillStep::Edit:
        case forms::BillStep::Delete:
            lib::CheckBillAudited(text(qryMain, "shjg"));
            break;
        case forms::BillStep::Save:
            break;
        case forms::BillStep::AntiAudit:
            // Un-audit works on an audited transfer, which the audit test would refuse, so only
            // the month counts.
            CheckPostingMonth();
            break;
        case forms::BillStep::Audit:
            // The audit posts the header, so one being typed is saved first, through its own checks.
            lib::CheckHeaderSaved(qryMain);
            // Must follow the header save: while qryMain is being edited CheckLineFlag returns at
            // once, and the audit would then go on without the audit and month checks.
            CheckLineFlag();
            break;
        default:
            CheckLineFlag();
            break;
    }
}

// A header being added or edited takes its lines unguarded: its own edit was guarded already, and
// the lines of a new one are stored with it on 保存 and dropped with it on 撤销.
void TfrmAMdb::CheckLineFlag() {
    if (qryMain.editing())
        return;
    lib::CheckBillAudited(text(qryMain, "shjg"));
    CheckPostingMonth();
}

// A line still being typed is stored first, so a refused line keeps the header unsaved with it.
void TfrmAMdb::spdSaveClick() {
    // Posting runs dstDetailBeforePost, and a throw there skips the base save below. With the
    // header not being edited this step is left out, as the line has its own save button.
    if (qryMain.editing() && qryDetail.editing())
        qryDetail.post();
    forms::TfrmBaseGridBill::spdSaveClick();
}

void TfrmAMdb::CheckPostingMonth() {
    // The posting date zzrq counts, not the transfer date: with ddate 31 January and zzrq 1
    // February, February is tested. The factory is that of the login, not one named on the lines.
    lib::CheckMonthClosed(dm().FactID, qryMain.value(QStringLiteral("zzrq")));
}

void TfrmAMdb::gdtvCellClick() {
    ShowAuditState();
}

// An unaudited transfer may be audited and its lines edited; an audited one only un-audited.
void TfrmAMdb::ShowAuditState() {
    lib::SetAuditButtons(spdAudit, spdAntiAudit, qryMain);
    // Only the text 1 counts as audited. With no current row the result is false and the line
    // buttons stay enabled, so the line handlers here test for open data themselves.
    const bool audited =
        qryMain.active() && !qryMain.isEmpty() && text(qryMain, "shjg") == QLatin1String("1");
    for (QToolButton* b : {spdDNew, spdDEdit, spdDDel, spdDSave, spdDCancel}) b->setEnabled(!audited);
}

void TfrmAMdb::cxDBImage1DblClick() {
    pnlCard->zoom();
}

void TfrmAMdb::spdDDelClick() {
    if (!qryMain.active() || !qryDetail.active() || qryDetail.isEmpty())
        return;
    // Passes unguarded while the header is being edited, so lines of a transfer not yet saved can
    // be removed.
    CheckLineFlag();
    qryDetail.remove();
}

void TfrmAMdb::spdDSaveClick() {
    if (!qryDetail.active())
        return;
    CheckLineFlag();
    if (qryDetail.editing())
        qryDetail.post();
}

void TfrmAMdb::spdDCancelClick() {
    if (!qryDetail.active())
        return;
    CheckLineFlag();
    if (qryDetail.editing())
        qryDetail.cancel();
}

// A line names a fixed asset of the login company: a card typed rather than picked is checked too.
void TfrmAMdb::dstDetailBeforePost() {
    // kSpec sets keyOnNewLine to false, so the line gets the header's number here, at each store,
    // and takes the number the header has at that moment.
    qryDetail.setValue(QStringLiteral("djbh"), qryMain.value(QStringLiteral("djbh")));
    const db::Params card{{QStringLiteral("compid"), dm().CompID},
                          {QStringLiteral("facode"), text(qryDetail, "FaCode")}};
    // No row means that the number is unknown in the login company or that its isList is not 0;
    // the throw keeps the line from being stored.
    if (dm().dbcon.select(QString::fromUtf16(kLineCardSql), card).rows.empty())
        throw db::RefusedError(QString::fromUtf16(kNoCard));
}

void TfrmAMdb::ReadLineCard() {
    const db::ResultSet rs = dm().dbcon.select(
        QString::fromUtf16(kLineCardSql),
        {{QStringLiteral("compid"), dm().CompID}, {QStringLiteral("facode"), text(qryDetail, "FaCode")}});
    const std::pair<const char*, int> old[] = {
        {"DeptIDOld", 0}, {"FactIDOld", 1}, {"LocationOld", 2}, {"OwnerOld", 3}};
    // A row (D1, F2, R5, E7) puts D1 in DeptIDOld and E7 in OwnerOld. With no row the four fields
    // are emptied before the throw below, so values of the card picked before do not remain.
    for (const auto& [field, at] : old)
        qryDetail.setValue(QString::fromLatin1(field),
                           rs.rows.empty() ? QVariant() : rs.rows.front().at(size_t(at)));
    if (rs.rows.empty())
        throw db::RefusedError(QString::fromUtf16(kNoCard));
}

void TfrmAMdb::btvDetailColumn1PropertiesButtonClick() {
    if (!qryDetail.active())
        return;
    CheckLineFlag();
    // The old values are read only when the pick reports success; otherwise the line keeps the
    // ones it had.
    if (lib::PickGenQueryDS(qryDetail, QStringLiteral("FaCode"), QStringLiteral("选择资产编号")))
        ReadLineCard();
}

void TfrmAMdb::btvDetailColumn5PropertiesButtonClick() {
    if (!qryDetail.active())
        return;
    CheckLineFlag();
    // The result is not used, since no other field of the line is derived here from the new
    // factory.
    lib::PickFactoryDS(qryDetail, QStringLiteral("FactIDNew"));
}

void TfrmAMdb::btvDetailColumn9PropertiesButtonClick() {
    if (!qryDetail.active())
        return;
    CheckLineFlag();
    lib::PickDepartmentDS(qryDetail, QStringLiteral("DeptIDNew"), dm().CompID);
}

void TfrmAMdb::btvDetailColumn13PropertiesButtonClick() {
    if (!qryDetail.active())
        return;
    // As for the factory and the department, the guard runs before the dialog opens, so a refused
    // edit does not show it.
    CheckLineFlag();
    lib::PickEmployeeDS(qryDetail, QStringLiteral("OwnerNew"));
}

}  // namespace torva::assets
