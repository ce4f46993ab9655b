/*
 * Carries the common part of the intake screens: a header row with its lines in a second grid,
 * tied together by IMPid. A derived screen gives its type to the constructor, adds the line
 * columns, and calls openIntakes, setNewDefaults and deleteIntake from its own buttons. Line
 * inserts, posts and deletes pass through dataset hooks that refuse by throwing, and a post then
 * calls the screen's lineBeforePost. Whether an intake is confirmed is asked of the database for
 * the guards, but taken from the loaded row for display.
 */
#include "materials/UMMimpBase.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/UMMbuyApply.h"
#include "materials/materialspub.h"

#include <QVBoxLayout>

namespace torva::materials {

namespace {

constexpr char16_t kIntakesSql[] =
    uR"(select * from MM_IMP where IMPtype = :imptype and IMPdate >= :bdate and IMPdate < :eafter
order by IMPdate desc, IMPid desc)";
constexpr char16_t kLinesSql[] = uR"(select * from MM_IMPb where impid = :IMPid order by id)";
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and deptid = :deptid
order by empid)";
// Limits the choice to suppliers with at least one approved order; the material pick needs such an
// order as well.
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname from SCM_Supplyer where vendid in (select vendid from MM_BuyApply where chk = 1)
order by vendid)";
// openSilos reads both silo queries by position, so stkid must stay first and stkname second in
// each.
constexpr char16_t kAllSilosSql[] = uR"(select stkid, stkname from MM_Stock order by stkid)";
constexpr char16_t kMaterialSilosSql[] =
    uR"(select stkid, stkname from MM_Stock where matid = :matid order by stkid)";
// Approved orders whose closing flag is not 1 (an empty flag counts as open).
constexpr char16_t kOpenOrdersSql[] =
    uR"(select matid, matname, matspec, Buyid from MM_BuyApply
where chk = 1 and (closed is null or closed <> 1) and vendid = :vendid order by Buyid)";
constexpr char16_t kStoredChkSql[] = uR"(select chk from MM_IMP where IMPid = :impid)";
constexpr char16_t kStoredCountSql[] = uR"(select count(*) from MM_IMP where IMPid = :key)";
constexpr char16_t kDeleteLinesSql[] = uR"(delete from MM_IMPb where impid = :key)";

// The count and the line delete reach the base class through this spec; both take the document
// number as :key.
constexpr StockDocSpec kSpec{u"IMPid", u"factid", u"IMPdate", kStoredCountSql, nullptr, kDeleteLinesSql};

}  // namespace

TfrmMMimpBase::TfrmMMimpBase(QWidget* parent, const QString& impType)
    : TfrmMMStockDoc(parent, kSpec),
      qryIMPb(this),
      qryEmployee(this),
      qrySupplier(this),
      qryStock(this),
      impType_(impType) {
    gdtv->addColumns({{u"进货单号", u"IMPid", 110},
                      {u"进货日期", u"IMPdate", 80},
                      {u"厂别", u"factid", 40},
                      {u"进货人", u"IMPEmpid", 70},
                      {u"供应厂商", u"vendid", 100},
                      {u"材料编号", u"matid", 70},
                      {u"材料名称", u"matName", 110},
                      {u"品种规格", u"matSpec", 90},
                      {u"确认否", u"chk", 50},
                      {u"备注", u"memo", 150}});
    gdtv->column(gdtv->columnOfField(QStringLiteral("IMPdate"))).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtIMPid = block.add<ui::DbEdit>(0, 0, QStringLiteral("进货单号"), QStringLiteral("IMPid"));
    dbdtIMPdate = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("进货日期"), QStringLiteral("IMPdate"));
    dbdtIMPdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dblcbIMPEmpid = block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("进货人"), QStringLiteral("IMPEmpid"));
    dblcbVendid = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("供应厂商"), QStringLiteral("vendid"));
    edtMatID = block.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("材料编号"), QStringLiteral("matid"),
                                               false, btnMatID, QStringLiteral("btnMatID"));
    dbedtMatName = block.add<ui::DbEdit>(2, 1, QStringLiteral("材料名称"), QStringLiteral("matName"));
    dbedtMatSpec = block.add<ui::DbEdit>(3, 0, QStringLiteral("品种规格"), QStringLiteral("matSpec"));
    dbedtChk = block.add<ui::DbEdit>(3, 1, QStringLiteral("确认否"), QStringLiteral("chk"));
    dbedtMemo = block.add<ui::DbEdit>(4, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    // The number and chk come from setNewDefaults, the name and specification from the material
    // pick. matid is not in this list.
    for (ui::DbEdit* shown : {dbedtIMPid, dbedtMatName, dbedtMatSpec, dbedtChk}) shown->keepReadOnly = true;
    panel->addWidget(editors);

    auto* grid = new ui::Grid(pnlMain);
    gdtvIMPb = grid->view();
    gdtvIMPb->setObjectName(QStringLiteral("gdtvIMPb"));
    gdtvIMPb->setDataset(&qryIMPb);
    gdtvIMPb->setAutoEdit(true);
    gdtvIMPb->setNewItemRowVisible(true);
    gdtvIMPb->setFooterVisible(true);
    panel->addWidget(new QLabel(QStringLiteral("采购明细"), pnlMain));
    panel->addWidget(grid, 1);

    setLines(qryIMPb);
    qryIMPb.setConnection(&dm().dbcon);
    qryIMPb.setSQL(QString::fromUtf16(kLinesSql));
    // The link supplies :IMPid of the line query from the current header, so the second grid
    // follows the row chosen in the first.
    qryIMPb.setMaster(&qryMain, {{QStringLiteral("IMPid"), QStringLiteral("IMPid")}});
    // A header still being inserted is not in the table yet, so a line added now would point to a
    // document that may never be saved. Throwing stops the insert.
    qryIMPb.beforeInsert.add([this](db::Dataset&) {
        if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert)
            throw db::RefusedError(QString::fromUtf16(kSaveIntakeFirst));
    });
    // Copying the header's number ties the line to its document. The discount starts at 0 and not
    // empty, because the truck screen's net button yields an empty net for an empty discount.
    qryIMPb.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("impid"), qryMain.value(QStringLiteral("IMPid")));
        d.setValue(QStringLiteral("compid"), dm().CompID);
        d.setValue(QStringLiteral("discount"), 0);  // qryIMPbAfterInsert
    });
    // The guard comes first, so the screen's own check and net calculation see only lines that may
    // be changed at all. A throw from either one stops the post before the user and time stamps
    // are set.
    qryIMPb.beforePost.add([this](db::Dataset& d) {
        guardLine();
        lineBeforePost();
        d.setValue(QStringLiteral("updid"), dm().UserID);
        d.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
    });
    // A delete needs the same guard as a post but not lineBeforePost, since there is no net to
    // work out.
    qryIMPb.beforeDelete.add([this](db::Dataset&) { guardLine(); });

    connect(btnMatID, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { edtMatIDPropertiesButtonClick(); }); });
}

void TfrmMMimpBase::guardLine() {
    if (!qryMain.active() || qryMain.isEmpty())
        throw db::RefusedError(QString::fromUtf16(kSaveIntakeFirst));
    if (storedConfirmed())
        throw db::RefusedError(QString::fromUtf16(kIntakeConfirmedNoEdit));
    // Plant and date are taken from the stored header, not from the edited one. Otherwise typing a
    // date of an open month into the header would let the lines of a closed month through.
    const int row = qryMain.recNo();
    if (monthClosed(qryMain.storedCell(row, qryMain.fieldIndex(QStringLiteral("factid"))).toString(),
                    qryMain.storedCell(row, qryMain.fieldIndex(QStringLiteral("IMPdate"))).toDateTime()))
        throw db::RefusedError(QString::fromUtf16(kMonthClosed));
}

void TfrmMMimpBase::openIntakes(const QDate& begin, const QDate& end) {
    // The upper bound is midnight after the last day and is itself excluded. A query from the 3rd
    // to the 3rd runs from the 3rd 00:00 up to, but not including, the 4th 00:00, so intakes with
    // a time of day are found.
    dm().OpenBizQuery(QString::fromUtf16(kIntakesSql), qryMain,
                      {{QStringLiteral("imptype"), impType_},
                       {QStringLiteral("bdate"), QDateTime(begin, QTime(0, 0))},
                       {QStringLiteral("eafter"), QDateTime(end.addDays(1), QTime(0, 0))}});
    if (!qryMain.active())
        return;
    // Opened once; after that the master link keeps the lines in step with the header.
    if (!qryIMPb.active())
        qryIMPb.open();
    // The employee and supplier lists are loaded only while inactive, so repeated queries reuse
    // them.
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
        ui::showLookupItems(qryEmployee, dblcbIMPEmpid, gdtv, QStringLiteral("IMPEmpid"));
    }
    if (!qrySupplier.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kSuppliersSql), qrySupplier);
        ui::showLookupItems(qrySupplier, dblcbVendid, gdtv, QStringLiteral("vendid"));
        // The same suppliers serve as carriers in the lines; nullptr is passed because the header
        // has no editor for ShipVendid.
        ui::showLookupItems(qrySupplier, nullptr, gdtvIMPb, QStringLiteral("ShipVendid"));
    }
    SetBrowseButtons();
}

void TfrmMMimpBase::openSilos(const QString& matid) {
    if (matid.trimmed().isEmpty())
        dm().OpenBizQuery(QString::fromUtf16(kAllSilosSql), qryStock);
    else
        dm().OpenBizQuery(QString::fromUtf16(kMaterialSilosSql), qryStock,
                          {{QStringLiteral("matid"), matid.trimmed()}});
    // Stays -1 until a derived screen names its column; the silos are then loaded, but no column
    // is given their names.
    const int name = siloNameColumn_;
    if (name < 0)
        return;
    std::vector<std::pair<QVariant, QString>> items;
    // Pairs the stored stkid with the name to show. If the query did not open, the loop adds
    // nothing and the column gets an empty list.
    for (int r = 0; qryStock.active() && r < qryStock.recordCount(); ++r)
        items.emplace_back(qryStock.cell(r, 0), qryStock.cell(r, 1).toString());
    gdtvIMPb->column(name).lookupItems = items;
    gdtvIMPb->applyColumns();
}

// Asks the table instead of the loaded row, so a confirmation made elsewhere since the list was
// opened still counts. A header being inserted is unconfirmed without a query, and an empty chk
// counts as unconfirmed too.
bool TfrmMMimpBase::storedConfirmed() {
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert)
        return false;
    const QString impid =
        qryMain.storedCell(qryMain.recNo(), qryMain.fieldIndex(QStringLiteral("IMPid"))).toString().trimmed();
    return dm().dbcon.scalar(QString::fromUtf16(kStoredChkSql), {{QStringLiteral("impid"), impid}})
               .toString()
               .trimmed() == QLatin1String("Y");
}

// Works from the loaded chk, so it is only a display aid; storedConfirmed makes the binding check.
// Disabling pnlMain locks the header editors and the line grid together, as both sit on it.
void TfrmMMimpBase::showDocumentState() {
    const bool confirmed = qryMain.value(QStringLiteral("chk")).toString().trimmed() == QLatin1String("Y");
    dm().SetStatusInfo(confirmed ? QString::fromUtf16(kIntakeConfirmedStatus) : QString());
    pnlMain->setEnabled(!confirmed);
}

void TfrmMMimpBase::spdEditClick() {
    if (storedConfirmed()) {
        ui::warning(QString::fromUtf16(kIntakeConfirmedNoEdit));
        return;
    }
    forms::TfrmBaseGrid::spdEditClick();
}

void TfrmMMimpBase::setNewDefaults(const QDateTime& day) {
    // The panel may still be disabled from a confirmed document shown before, which would leave
    // the new one impossible to fill in.
    pnlMain->setEnabled(true);
    const std::pair<const char*, QVariant> defaults[] = {
        {"IMPEmpid", dm().UserID},   {"factid", dm().FactID},   {"IMPdate", day},
        {"IMPtype", impType_},       {"DeliverType", impType_}, {"unit", QStringLiteral("T")},
        {"chk", QStringLiteral("N")}};
    for (const auto& [field, value] : defaults) qryMain.setValue(QString::fromLatin1(field), value);
    // The window title is handed to the numbering along with plant and day, so changing a screen's
    // title also changes what its numbers are requested under.
    qryMain.setValue(QStringLiteral("IMPid"), dm().NewBillNo(windowTitle().trimmed(), dm().FactID, day));
}

// The confirmation is looked up only for a document that is already stored; anything else goes
// straight to the base delete. The text is a parameter so that each screen can word its own
// refusal.
void TfrmMMimpBase::deleteIntake(const QString& refusal) {
    if (storedDocument() && storedConfirmed()) {
        ui::warning(refusal);
        return;
    }
    TfrmMMStockDoc::spdDeleteClick();
}

void TfrmMMimpBase::edtMatIDPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    const QString vendid = qryMain.value(QStringLiteral("vendid")).toString().trimmed();
    // The order query is limited to one supplier, so there is nothing sensible to list before one
    // is chosen.
    if (vendid.isEmpty()) {
        ui::warning(QString::fromUtf16(kChooseSupplierFirst));
        return;
    }
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kOpenOrdersSql);
    d.LookupParams = {{QStringLiteral("vendid"), vendid}};
    d.LookupSourceFields = QStringLiteral("matid;matname;matspec;Buyid");
    // One target fewer than sources: the order number is shown to tell orders of the same material
    // apart, but is not copied into the header.
    d.LookupTargetFields = QStringLiteral("matid;matName;matSpec");
    d.LookupCaptions = QStringLiteral("原料代号;原料名称;原料规格;订单号");
    d.LookupSearchField = QStringLiteral("matid");
    d.LookupTitle = QStringLiteral("原材编号");
    d.ShowLookup(qryMain);
    // Once the header has a material, the silo names offered in the lines shrink to the silos of
    // that material.
    const QString matid = qryMain.value(QStringLiteral("matid")).toString().trimmed();
    if (!matid.isEmpty())
        openSilos(matid);
}

}  // namespace torva::materials
