/*
 * Lists asset cards by the chosen filters and lets the user issue, return or correct them.
 * spdQueryClick builds the statement and opens qryMain; qryRecords hangs on it as a detail and
 * shows the current card's records. Each scroll of the list goes through gdtvCellClick, which
 * enables issue or return by the card's LeadFlag. The three actions share runDialog, which shows
 * the dialog and then repeats the last query from lastSql_ and lastParams_, so both must always
 * belong to the list on screen.
 */
#include "assets/UAmDispatcher.h"

#include "assets/UAmCardPanel.h"
#include "assets/UAmDisPatcherSub.h"
#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/busycursor.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::assets {

namespace {

// Every company's cards in use; %1 the filters, each bound.
constexpr char16_t kListSql[] =
    uR"(select ac.compid, ac.FACode, ac.FAName,
  ac.Fowner || '   ' || coalesce(fo.factname, '') as Fowner,
  ac.Fuser || '   ' || coalesce(fu.factname, '') as Fuser,
  ac.FUseFor as FonUse, b.clsName as bClsName, m.clsName as mClsName, s.clsName as sClsName,
  sp.codename as spc, ac.Admin, e.empname as AdminName, ac.LeadFlag, d.name as DeptName, ac.Flocation,
  ac.isList
from Am_Card ac
left join pub_factory fo on fo.compid = ac.compid and fo.factid = ac.Fowner
left join pub_factory fu on fu.compid = ac.compid and fu.factid = ac.Fuser
left join Am_FaClass b on b.idno = ac.bClsID
left join Am_FaClass m on m.idno = ac.mClsID
left join Am_FaClass s on s.idno = ac.sClsID
left join pub_BaseData sp on sp.ctype = '资产规格型号设置' and sp.code = ac.SpecificationMode
left join pub_dept d on d.compid = ac.compid and d.deptid = ac.DeptCode
left join hr_employee e on e.compid = ac.compid and e.empid = ac.Admin
where ac.DeleteFlag = '0'%1
order by ac.compid, ac.FACode)";
// IDNO settles the order of records that carry the same date.
constexpr char16_t kRecordsSql[] =
    uR"(select * from Am_Dispatcher where compid = :compid and FaCode = :facode order by ddate, IDNO)";
// The text begins with the plant code, which spdQueryClick cuts out again; changing the layout
// here means changing it there.
constexpr char16_t kPlantsSql[] =
    uR"(select factid || '   ' || factname as factid from pub_factory order by compid, factid)";

const char16_t kNoAdd[] = u"此作业不能新增！只能对现有资产进行“发放”或“回收”！";
const char16_t kNoRecords[] = u"此资产无收发记录！";

// Only "0" means issued. A null or blank flag counts as in store, which agrees with the coalesce
// in the 未发放 filter.
bool inStore(db::Dataset& cards) {
    return cards.value(QStringLiteral("LeadFlag")).toString().trimmed() != QLatin1String("0");
}

}  // namespace

TfrmAmDispatcher::TfrmAmDispatcher(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryRecords(this), qryEmployee(this) {
    setObjectName(QStringLiteral("frmAmDispatcher"));
    setWindowTitle(QStringLiteral("资产收发"));
    spdAudit->setText(QStringLiteral("发放"));
    spdAntiAudit->setText(QStringLiteral("收回"));
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);

    // The cast is unchecked, so the base form must have given pnlQry a QHBoxLayout. Inserting from
    // index 0 upwards puts these widgets ahead of whatever the layout already holds.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    cbFactory = new QComboBox(pnlQry);
    cbFactory->setObjectName(QStringLiteral("cbFactory"));
    cbState = new QComboBox(pnlQry);
    cbState->setObjectName(QStringLiteral("cbState"));
    // spdQueryClick compares these captions as text, so a changed wording must be changed there
    // too. 全部 matches neither comparison and adds no filter.
    cbState->addItems({QStringLiteral("全部"), QStringLiteral("已发放"), QStringLiteral("未发放")});
    edtName = new QLineEdit(pnlQry);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtAdmin = new QLineEdit(pnlQry);
    edtAdmin->setObjectName(QStringLiteral("edtAdmin"));
    chkListOnly = new QCheckBox(QStringLiteral("仅显示列管资产"), pnlQry);
    chkListOnly->setObjectName(QStringLiteral("chkListOnly"));
    chkWithList = new QCheckBox(QStringLiteral("含列管资产"), pnlQry);
    chkWithList->setObjectName(QStringLiteral("chkWithList"));
    int at = 0;
    const auto put = [&](QWidget* w) { query->insertWidget(at++, w); };
    put(new QLabel(QStringLiteral("所属厂别"), pnlQry));
    put(cbFactory);
    put(new QLabel(QStringLiteral("状态"), pnlQry));
    put(cbState);
    put(new QLabel(QStringLiteral("资产名称"), pnlQry));
    put(edtName);
    put(new QLabel(QStringLiteral("保管人工号"), pnlQry));
    put(edtAdmin);
    put(chkListOnly);
    put(chkWithList);

    gdtv->addColumns({{u"资产编号", u"FACode", 100},
                      {u"资产名称", u"FAName", 130},
                      {u"所属厂别", u"Fowner", 110},
                      {u"使用厂别", u"Fuser", 110},
                      {u"用途", u"FonUse", 80},
                      {u"资产大类", u"bClsName", 80},
                      {u"资产中类", u"mClsName", 80},
                      {u"资产细类", u"sClsName", 80},
                      {u"规格型号", u"spc", 80},
                      {u"保管人", u"AdminName", 70},
                      {u"在库", u"LeadFlag", 50},
                      {u"使用部门", u"DeptName", 80},
                      {u"存放地点", u"Flocation", 90}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    pnlCard = new AmCardPanel(pnlMain);
    panel->addWidget(pnlCard);
    auto* records = new ui::Grid(pnlMain);
    gdtvRecords = records->view();
    gdtvRecords->setObjectName(QStringLiteral("gdtvRecords"));
    // Two columns are bound to NewOwner: the first shows the number, the second is found by its
    // caption in FormShow and turned into the name.
    const std::tuple<const char16_t*, const char16_t*, int> recordColumns[] = {
        {u"操作类型", u"optType", 60},     {u"发放日期", u"ddate", 90},
        {u"新保管人", u"NewOwner", 70},    {u"保管人姓名", u"NewOwner", 70},
        {u"存放地点", u"NewLocation", 90}, {u"发放原因", u"Dis_Resason", 110},
        {u"备注信息", u"Remark", 110},     {u"录入人员", u"updid", 60},
        {u"录入时间", u"updtime", 120}};
    for (const auto& [caption, field, width] : recordColumns)
        gdtvRecords->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width).readOnly = true;
    gdtvRecords->setDataset(&qryRecords);
    gdtvRecords->applyColumns();
    panel->addWidget(records, 1);

    qryMain.setReadOnly(true);
    for (db::Dataset* d : {&qryRecords, &qryEmployee}) d->setConnection(&dm().dbcon);
    qryRecords.setSQL(QString::fromUtf16(kRecordsSql));
    // The current card's compid and FACode feed the two parameters of kRecordsSql; both are
    // needed, since the list spans companies.
    qryRecords.setMaster(&qryMain, {{QStringLiteral("compid"), QStringLiteral("compid")},
                                    {QStringLiteral("facode"), QStringLiteral("FACode")}});
    pnlCard->follow(qryMain, QStringLiteral("FACode"), QStringLiteral("compid"));
    connect(pnlCard, &AmCardPanel::doubleClicked, this,
            [this] { forms::runHandler([this] { cxDBImage1DblClick(); }); });
    connect(gdtvRecords, &QAbstractItemView::clicked, this,
            [this] { forms::runHandler([this] { gdtvCellClick(); }); });
    // Moving by keyboard or by locate changes the card without a click, so the buttons are
    // refreshed on scroll as well.
    qryMain.afterScroll.add([this](db::Dataset&) { gdtvCellClick(); });
}

void TfrmAmDispatcher::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    // The employees are loaded before the name column is set up on them; runDialog later lends the
    // same dataset to the dialog.
    lib::LoadEmployees(qryEmployee);
    showNameColumn(gdtvRecords, QStringLiteral("保管人姓名"), qryEmployee);
    lib::FillCxComboFromSQL(QString::fromUtf16(kPlantsSql), cbFactory);
    // The blank first entry stands for all plants: its empty text adds no filter.
    cbFactory->insertItem(0, QString());
    cbFactory->setCurrentIndex(0);
    gdtvCellClick();
}

void TfrmAmDispatcher::spdQueryClick() {
    ui::BusyCursor busy;
    db::Params p;
    QString filters;
    // The first two characters are taken as the plant code, so "01   North" filters on "01". This
    // relies on plant codes being two characters long.
    if (const QString plant = cbFactory->currentText().trimmed().left(2); !plant.isEmpty()) {
        filters += QStringLiteral(" and ac.Fowner = :fowner");
        p.set(QStringLiteral("fowner"), plant);
    }
    // The state filters are fixed text and need no parameter. A card with a null LeadFlag is found
    // under 未发放, as inStore also treats it.
    if (cbState->currentText() == QStringLiteral("已发放"))
        filters += QStringLiteral(" and ac.LeadFlag = '0'");
    else if (cbState->currentText() == QStringLiteral("未发放"))
        filters += QStringLiteral(" and coalesce(ac.LeadFlag, '1') = '1'");
    if (const QString name = edtName->text().trimmed(); !name.isEmpty()) {
        filters += QStringLiteral(" and ac.FAName like :faname");
        // The name matches anywhere in FAName, while the keeper number below must match in full.
        p.set(QStringLiteral("faname"), QString(QLatin1Char('%') + name + QLatin1Char('%')));
    }
    if (const QString admin = edtAdmin->text().trimmed(); !admin.isEmpty()) {
        filters += QStringLiteral(" and ac.Admin = :admin");
        p.set(QStringLiteral("admin"), admin);
    }
    // Three outcomes: chkListOnly shows only listed assets and wins if both boxes are ticked;
    // chkWithList alone adds no filter; with neither, listed assets are left out and a null isList
    // counts as unlisted.
    if (chkListOnly->isChecked())
        filters += QStringLiteral(" and ac.isList = '1'");
    else if (!chkWithList->isChecked())
        filters += QStringLiteral(" and coalesce(ac.isList, '0') = '0'");
    // Kept for runDialog, which must repeat this query even if the user has since altered the
    // filter boxes.
    lastSql_ = QString::fromUtf16(kListSql).arg(filters);
    lastParams_ = p;
    dm().OpenBizQuery(lastSql_, qryMain, lastParams_);
    if (!qryMain.active())
        return;
    dm().ReadColWidths(*gdtv, windowTitle());
    qryRecords.close();
    qryRecords.open();
    // The suffix keeps this grid's widths apart from the card list's, and spdColWidthClick must
    // save under the same name.
    dm().ReadColWidths(*gdtvRecords, windowTitle() + QStringLiteral("Dispatcher"));
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
    gdtvCellClick();
}

void TfrmAmDispatcher::spdAddClick() {
    // Replaces the base form's add, as records here arise only by issuing or returning an existing
    // card.
    ui::warning(QString::fromUtf16(kNoAdd));
}

// The empty body takes the place of the base form's delete, so the button removes neither cards
// nor records.
void TfrmAmDispatcher::spdDeleteClick() {}

void TfrmAmDispatcher::spdEditClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // The record to change is the focused row of gdtvRecords' dataset, so a card without records
    // has nothing to edit.
    if (!qryRecords.active() || qryRecords.isEmpty()) {
        ui::warning(QString::fromUtf16(kNoRecords));
        return;
    }
    runDialog(2, qryRecords.value(QStringLiteral("IDNO")));
}

void TfrmAmDispatcher::spdAuditClick() {
    // No IDNO is passed, since the dialog reads it only in mode 2; the same holds for the return
    // below.
    if (qryMain.active() && !qryMain.isEmpty())
        runDialog(1, {});
}

void TfrmAmDispatcher::spdAntiAuditClick() {
    if (qryMain.active() && !qryMain.isEmpty())
        runDialog(3, {});
}

// After the dialog the card list is read again with the last statement, on the same card.
void TfrmAmDispatcher::runDialog(int mode, const QVariant& idno) {
    // Both key values are copied first, because reopening qryMain below loses the current row.
    const QString company = qryMain.value(QStringLiteral("compid")).toString();
    const QString card = qryMain.value(QStringLiteral("FACode")).toString();
    {
        // The inner block destroys the dialog, and with it its own dataset, before the list is
        // read again.
        TfrmAmDisPatcherSub dialog(this);
        dialog.mode = mode;
        dialog.faCode = card.trimmed();
        dialog.idno = idno;
        dialog.employees = &qryEmployee;
        // The constructor does not call FormCreate. The fields above must be set before runModal,
        // as showing the dialog runs its FormShow, which reads them.
        dialog.FormCreate();
        ui::runModal(dialog);
    }
    // This also runs after a cancel, as the dialog's result is not looked at.
    dm().OpenBizQuery(lastSql_, qryMain, lastParams_);
    if (!qryMain.active())
        return;
    // The card may have left the list: with 未发放 chosen, one that was just issued no longer meets
    // the filter, and there is nothing to find.
    qryMain.locate({QStringLiteral("compid"), QStringLiteral("FACode")}, {company, card});
    qryRecords.close();
    qryRecords.open();
    gdtvCellClick();
}

// The current card in store may be issued, an issued one only returned.
void TfrmAmDispatcher::gdtvCellClick() {
    const bool any = qryMain.active() && !qryMain.isEmpty();
    // With LeadFlag "0" only 收回 is enabled, with "1" or null only 发放, and with no current card
    // neither is.
    const bool store = any && inStore(qryMain);
    spdAudit->setEnabled(any && store);
    spdAntiAudit->setEnabled(any && !store);
}

void TfrmAmDispatcher::spdColWidthClick() {
    // The focused grid decides which widths are saved; without focus on the records, the base form
    // handles it.
    if (gdtvRecords->hasFocus())
        dm().SaveColWidths(*gdtvRecords, windowTitle() + QStringLiteral("Dispatcher"));
    else
        forms::TfrmBaseGrid::spdColWidthClick();
}

void TfrmAmDispatcher::cxDBImage1DblClick() {
    pnlCard->zoom();
}

}  // namespace torva::assets
