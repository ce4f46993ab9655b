/*
 * Runs the stock-take screen: finds stock-takes by date and number, edits their header, and lets
 * the user mark the computed lines. The constructor passes kSpec to the base class, which works
 * from those queries and names, and ties the card panel to the current line. FormShow must open
 * the lookup lists before it hands them to the combos and grid columns. SpeedButton1Click has the
 * database compute the lines and then reads them again. CheckEditFlag is the shared gate: deleting
 * and computing both pass it before they touch data.
 */
#include "assets/UAmCheck.h"

#include "assets/UAmCardPanel.h"
#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QPushButton>
#include <QToolButton>

namespace torva::assets {

namespace {

// %1 the number filter.
constexpr char16_t kListSql[] =
    uR"(select * from Am_CheckZd where pdrq >= :bdate and pdrq < :edate%1 order by djbh)";
constexpr char16_t kLinesSql[] = uR"(select * from Am_CheckMx where djbh = :djbh order by FaCode, id)";
// Takes the place of %1 in kListSql, so it starts with a space and "and" to extend the date
// condition; its parameter must have the name given as textParam.
constexpr char16_t kNumberFilter[] = u" and djbh = :djbh";
// No audit here; lines come from the computation, and the user only marks them.
constexpr forms::BillSpec kSpec{.listSql = kListSql,
                                .textFilter = kNumberFilter,
                                .textParam = u"djbh",
                                .linesSql = kLinesSql,
                                .key = u"djbh",
                                .dateField = u"pdrq",
                                .monthField = u"zzrq",
                                .linesTable = u"Am_CheckMx",
                                .deleteProc = nullptr,
                                .deleteParam = nullptr,
                                .widthsKey = u"资产盘点Detail",
                                .auditButtons = false,
                                .widthsByLinesFocus = true,
                                .byCompany = false,
                                .linesNeedHeader = false,
                                .keyOnNewLine = false,
                                .lineTools = forms::kLineEdit | forms::kLineSave | forms::kLineCancel};
constexpr char16_t kDropLinesSql[] = uR"(delete from Am_CheckMx where djbh = :djbh)";
constexpr char16_t kWaysSql[] =
    uR"(select code 代码, codename 名称 from pub_BaseData where ctype = '盘点方式')";
constexpr char16_t kCardsSql[] = uR"(select facode, faname from am_card where deleteFlag = '0')";
constexpr char16_t kNamedByReductionSql[] =
    uR"(select count(*) from Am_Reduce where DJBH = :djbh and compid = :compid)";

const char16_t kSamePerson[] = u"盘点人员与监督人员不能为同一人！";
const char16_t kUsed[] = u"此笔数据已经被后面流程的数据使用，不能删除!";
const char16_t kOverwrite[] = u"盘点明细已经存在记录，重新计算会覆盖原有数据，是否继续？";

// Order and captions both matter: the constructor reaches 状态 as column 6, counted from 0, and
// FormShow finds the name columns by caption. 资产编号 and 资产名称 both read FaCode, one showing the code
// and the other its name.
constexpr forms::LineColumn kLineColumns[] = {
    {u"资产编号", u"FaCode", 90, ui::EditorKind::Text, true},
    {u"资产名称", u"FaCode", 120, ui::EditorKind::LookupCombo, true},
    {u"所属厂别", u"FOwner", 70, ui::EditorKind::LookupCombo, true},
    {u"使用厂别", u"FUser", 70, ui::EditorKind::LookupCombo, true},
    {u"保管部门", u"DeptID", 80, ui::EditorKind::LookupCombo, true},
    {u"保管人", u"Admin", 70, ui::EditorKind::LookupCombo, true},
    {u"状态", u"state", 60, ui::EditorKind::Combo, false},
    {u"备注信息", u"remark", 140, ui::EditorKind::Text, false}};

}  // namespace

TfrmAmCheck::TfrmAmCheck(QWidget* parent)
    : forms::TfrmBaseGridBill(parent, kSpec),
      qryFactory(this),
      qryEmployee(this),
      qryDept(this),
      qryWays(this),
      qryCards(this) {
    setObjectName(QStringLiteral("frmAmCheck"));
    setWindowTitle(QStringLiteral("资产盘点"));
    gdtv->addColumns({{u"盘点单号", u"djbh", 110},
                      {u"盘点日期", u"pdrq", 90},
                      {u"帐载日期", u"zzrq", 90},
                      {u"厂别代号", u"factid", 60},
                      {u"盘点人员", u"pdry", 70},
                      {u"监督人员", u"jdry", 70},
                      {u"盘点方式", u"pdfs", 70},
                      {u"审核结果", u"shjg", 60},
                      {u"备注信息", u"bzxx", 120}});

    addFilter(QStringLiteral("盘点日期"), QStringLiteral("盘点单号"), QStringLiteral("edtNumber"));

    ui::EditorGrid block = addHeader(false);
    block.add<ui::DbEdit>(0, 0, QStringLiteral("盘点单号"), QStringLiteral("djbh"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(0, 1, QStringLiteral("盘点日期"), QStringLiteral("pdrq"), true);
    block.add<ui::DbDateEdit>(0, 2, QStringLiteral("帐载日期"), QStringLiteral("zzrq"), true);
    cbFactory =
        block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("厂别代号"), QStringLiteral("factid"), true);
    cbCounter = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("盘点人员"), QStringLiteral("pdry"), true);
    cbSupervisor =
        block.add<ui::DbLookupCombo>(1, 2, QStringLiteral("监督人员"), QStringLiteral("jdry"), true);
    cbWay = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("盘点方式"), QStringLiteral("pdfs"));
    block.addCheck(2, 1, QStringLiteral("含列管资产"), QStringLiteral("isList"));
    block.addCheck(2, 2, QStringLiteral("仅盘点列管资产"), QStringLiteral("isListOnly"));
    block.add<ui::DbEdit>(3, 0, QStringLiteral("审核人员"), QStringLiteral("shry"))->keepReadOnly = true;
    block.add<ui::DbDateEdit>(3, 1, QStringLiteral("审核日期"), QStringLiteral("shrq"))->keepReadOnly = true;
    addAuditResult(block, 3, 2);
    block.add<ui::DbEdit>(4, 0, QStringLiteral("备注信息"), QStringLiteral("bzxx"), false, 3);
    block.stretchEditorColumns();

    addLinesPage(QStringLiteral("盘点明细"), kLineColumns);
    gdtvDetail->column(6).comboItems = {QStringLiteral("正常"), QStringLiteral("盘亏")};
    gdtvDetail->applyColumns();
    SpeedButton1 = new QPushButton(QStringLiteral("计算盘点明细"), pnlLines);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // The button goes first in the tool row if the first item of the lines panel is a box layout.
    // If it is something else, the cast gives null and the button stays a child of pnlLines
    // outside that layout.
    if (auto* bar = qobject_cast<QBoxLayout*>(pnlLines->layout()->itemAt(0)->layout()))
        bar->insertWidget(0, SpeedButton1);
    pnlCard = new AmCardPanel(pnlMain);
    panel->addWidget(pnlCard);

    // Removes the lines while the header row still exists and can supply its number. In
    // spdDeleteClick this runs inside the open transaction, so lines and header go together or not
    // at all.
    qryMain.beforeDelete.add([this](db::Dataset&) {
        dm().dbcon.exec(QString::fromUtf16(kDropLinesSql),
                        {{QStringLiteral("djbh"), qryMain.value(QStringLiteral("djbh"))}});
    });
    connectLists({&qryFactory, &qryEmployee, &qryDept, &qryWays, &qryCards});
    // From here the panel tracks the current line by itself; no company field is given, so
    // showCard uses the login company.
    pnlCard->follow(qryDetail, QStringLiteral("FaCode"));
    connect(pnlCard, &AmCardPanel::doubleClicked, this,
            [this] { forms::runHandler([this] { cxDBImage1DblClick(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { forms::runHandler([this] { SpeedButton1Click(); }); });
}

void TfrmAmCheck::FormShow() {
    forms::TfrmBaseGridBill::FormShow();
    lib::LoadFactories(qryFactory);
    lib::LoadEmployees(qryEmployee);
    lib::LoadDepartments(qryDept);
    dm().OpenBizQuery(QString::fromUtf16(kWaysSql), qryWays);
    dm().OpenBizQuery(QString::fromUtf16(kCardsSql), qryCards);
    // Needs the lists opened above. The employee list serves two combos, 盘点人员 and 监督人员, and each
    // call also names the grid column that shows the same field.
    ui::showLookupItems(qryFactory, cbFactory, gdtv, QStringLiteral("factid"));
    ui::showLookupItems(qryEmployee, cbCounter, gdtv, QStringLiteral("pdry"));
    ui::showLookupItems(qryEmployee, cbSupervisor, gdtv, QStringLiteral("jdry"));
    ui::showLookupItems(qryWays, cbWay, gdtv, QStringLiteral("pdfs"));
    const std::pair<const char16_t*, db::Dataset*> names[] = {{u"资产名称", &qryCards},
                                                              {u"所属厂别", &qryFactory},
                                                              {u"使用厂别", &qryFactory},
                                                              {u"保管部门", &qryDept},
                                                              {u"保管人", &qryEmployee}};
    for (const auto& [caption, list] : names) showNameColumn(gdtvDetail, QString::fromUtf16(caption), *list);
}

// Both flags start as the text 0, so a new stock-take has the boxes unchecked and no nulls in
// these fields.
void TfrmAmCheck::SetNewDefaults() {
    qryMain.setValue(QStringLiteral("isList"), QStringLiteral("0"));
    qryMain.setValue(QStringLiteral("isListOnly"), QStringLiteral("0"));
}

// The stock-take and its lines go in one transaction; one that a loss reduction names stays, checked
// inside it so the reduction and the delete see the same rows.
void TfrmAmCheck::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckEditFlag(forms::BillStep::Delete);
    db::Transaction transaction(dm().dbcon);
    // Counts the reductions of the login company that carry this number: with 2 found the refusal
    // is thrown before anything is deleted, with 0 the delete goes on.
    if (dm().dbcon
            .scalar(
                QString::fromUtf16(kNamedByReductionSql),
                {{QStringLiteral("djbh"), text(qryMain, "djbh")}, {QStringLiteral("compid"), dm().CompID}})
            .toInt() > 0)
        throw db::RefusedError(QString::fromUtf16(kUsed));
    // Calls TfrmBaseGrid directly, so delete handling of TfrmBaseGridBill is passed over; kSpec
    // names no delete procedure, and the beforeDelete hook removes the lines.
    forms::TfrmBaseGrid::spdDeleteClick();
    transaction.commit();
}

void TfrmAmCheck::qryMainBeforePost() {
    // Runs ahead of the base checks, and a throw here stops the save. Two blank texts compare
    // equal too, so a header with neither person is refused by this test.
    if (text(qryMain, "pdry") == text(qryMain, "jdry"))
        throw db::RefusedError(QString::fromUtf16(kSamePerson));
    forms::TfrmBaseGridBill::qryMainBeforePost();
}

// The header's edit and save are not guarded, its delete by the audit alone; the line marks and
// the computation need a saved, unaudited stock-take of an open month.
void TfrmAmCheck::CheckEditFlag(forms::BillStep step) {
    // Edit and Save are named only to let them through; a step not listed, such as the LineEdit
    // that SpeedButton1Click passes, falls to the base guard.
    if (step == forms::BillStep::Delete)
        lib::CheckBillAudited(text(qryMain, "shjg"));
    else if (step != forms::BillStep::Edit && step != forms::BillStep::Save)
        forms::TfrmBaseGridBill::CheckEditFlag(step);
}

// The marks need no check beyond those of their edit.
void TfrmAmCheck::dstDetailBeforePost() {}

void TfrmAmCheck::SpeedButton1Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // Checked before the question, so the user is not asked about overwriting lines of a
    // stock-take that is then refused.
    CheckEditFlag(forms::BillStep::LineEdit);
    // The question comes only when lines are loaded; a first computation runs at once, and an
    // answer other than yes leaves the lines as they are.
    if (qryDetail.active() && !qryDetail.isEmpty() &&
        ui::question(QString::fromUtf16(kOverwrite), ui::mbYes | ui::mbNo) != ui::mbYes)
        return;
    db::StoredProc proc(dm().dbcon, QStringLiteral("PAm_ChackDetail"));
    proc.addParam(QStringLiteral("@djbh"), db::ParamType::Text, 30, db::ParamDir::Input,
                  text(qryMain, "djbh"));
    proc.execute();
    // The procedure writes the lines in the database, out of sight of the open dataset, so they
    // are read again by reopening it.
    qryDetail.close();
    qryDetail.open();
}

void TfrmAmCheck::cxDBImage1DblClick() {
    pnlCard->zoom();
}

}  // namespace torva::assets
