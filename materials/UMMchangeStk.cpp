/*
 * Builds the screen on which one row moves a quantity from one silo to another, edited through
 * fields bound to the main dataset. The source pick fills silo, material and stock into the row,
 * and the target pick then filters on that material and silo, so the source comes first. Saving
 * runs its checks before opening a transaction, then posts the row and refreshes the silos of both
 * the stored and the edited version together. Deleting hands the stored silos to the base class.
 */
#include "materials/UMMchangeStk.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace torva::materials {

namespace {

constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where deptid = :deptid order by empid)";
// The login plant's enabled silos.
constexpr char16_t kSourceSilosSql[] =
    uR"(select stkid, matid, matname, matspec, curqty from MM_Stock where onoff = 'Y' and factid = :factid)";
// The other enabled silos of the source silo's material and plant, so no transfer moves stock
// (and its cost) between plants.
constexpr char16_t kTargetSilosSql[] =
    uR"(select stkid, matid from MM_Stock
where onoff = 'Y' and matid = :matid and stkid <> :source
  and factid = (select s.factid from MM_Stock s where s.stkid = :source2))";

// One row moves stock from one silo to another; no lines.
constexpr StockDocSpec kSpec{u"ChgStkid", u"factid", u"ChgStkdate", nullptr, nullptr, nullptr};

}  // namespace

TfrmMMchangeStk::TfrmMMchangeStk(QWidget* parent) : TfrmMMStockDoc(parent, kSpec), qryEmployee(this) {
    setObjectName(QStringLiteral("frmMMchangeStk"));
    setWindowTitle(QStringLiteral("调拨换库作业"));
    gdtv->addColumns({{u"换库编号", u"ChgStkid", 110},
                      {u"换库日期", u"ChgStkdate", 120},
                      {u"换库人员", u"empid", 70},
                      {u"原库别", u"oldstkid", 70},
                      {u"原料代号", u"matid", 70},
                      {u"原料名称", u"matName", 110},
                      {u"原料规格", u"matSpec", 100},
                      {u"原库存数量", u"oldqty", 80},
                      {u"新库别", u"newstkid", 70},
                      {u"调拨数量", u"tranqty", 80}});
    // The format is set between addColumns, which creates the column, and applyColumns, which
    // takes the column settings over into the grid.
    gdtv->column(gdtv->columnOfField(QStringLiteral("ChgStkdate"))).displayFormat =
        QStringLiteral("yyyy-MM-dd hh:mm");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtChgStkid = block.add<ui::DbEdit>(0, 0, QStringLiteral("换库编号"), QStringLiteral("ChgStkid"));
    dbdtChgStkdate =
        block.add<ui::DbDateEdit>(0, 1, QStringLiteral("换库日期"), QStringLiteral("ChgStkdate"));
    dbdtChgStkdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    dblcbEmpid = block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("换库人员"), QStringLiteral("empid"));
    // addWithButton hands the new button back through btnOldStk, which is null until then; the
    // connects at the end of the constructor rely on this having run.
    edtMatID = block.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("原库别"), QStringLiteral("oldstkid"),
                                               true, btnOldStk, QStringLiteral("btnOldStk"));
    dbedtMatid = block.add<ui::DbEdit>(2, 1, QStringLiteral("原料代号"), QStringLiteral("matid"));
    dbedtMatName = block.add<ui::DbEdit>(3, 0, QStringLiteral("原料名称"), QStringLiteral("matName"));
    dbedtMatSpec = block.add<ui::DbEdit>(3, 1, QStringLiteral("原料规格"), QStringLiteral("matSpec"));
    dbedtOldqty = block.add<ui::DbEdit>(4, 0, QStringLiteral("原库存数量"), QStringLiteral("oldqty"));
    cxDBButtonEdit1 =
        block.addWithButton<ui::DbEdit>(5, 0, QStringLiteral("新库别"), QStringLiteral("newstkid"), true,
                                        btnNewStk, QStringLiteral("btnNewStk"));
    dbedtTranqty = block.add<ui::DbEdit>(5, 1, QStringLiteral("调拨数量"), QStringLiteral("tranqty"));
    // This leaves the date, the person and the quantity for typing. Silo, material and stock come
    // from the pick buttons, so they cannot drift apart through hand edits.
    for (ui::DbEdit* shown :
         {dbedtChgStkid, edtMatID, dbedtMatid, dbedtMatName, dbedtMatSpec, dbedtOldqty, cxDBButtonEdit1})
        shown->keepReadOnly = true;
    panel->addWidget(editors);
    panel->addStretch(1);

    connect(btnOldStk, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { edtMatIDPropertiesButtonClick(); }); });
    connect(btnNewStk, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { cxDBButtonEdit1PropertiesButtonClick(); }); });
}

void TfrmMMchangeStk::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                      {{QStringLiteral("deptid"), dm().DeptID}});
    // One employee list feeds both the editor's combo and the empid column of the grid, so both
    // show the same names.
    ui::showLookupItems(qryEmployee, dblcbEmpid, gdtv, QStringLiteral("empid"));
}

void TfrmMMchangeStk::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    // An employee list that is already active is kept; this reopens it only when the open in
    // FormShow left it inactive.
    if (!qryMain.active() || qryEmployee.active())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                      {{QStringLiteral("deptid"), dm().DeptID}});
    ui::showLookupItems(qryEmployee, dblcbEmpid, gdtv, QStringLiteral("empid"));
}

void TfrmMMchangeStk::spdAddClick() {
    // The clock is read once, so the moment handed to addDocument and the stored ChgStkdate cannot
    // fall on different days around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    addDocument(now, {{"factid", dm().FactID}, {"ChgStkdate", now}, {"empid", dm().UserID}});
}

// A new source silo drops a target chosen for the previous one.
void TfrmMMchangeStk::edtMatIDPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    // Taken before the lookup, because ShowLookup writes the pick straight into qryMain and the
    // old value would be gone afterwards.
    const QString before = qryMain.value(QStringLiteral("oldstkid")).toString().trimmed();
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kSourceSilosSql);
    d.LookupParams = {{QStringLiteral("factid"), d.FactID}};
    // Source and target fields pair up by position, so both lists must keep the same order. curqty
    // lands in oldqty, which therefore holds the stock as it was at the time of the pick.
    d.LookupSourceFields = QStringLiteral("stkid;matid;matname;matspec;curqty");
    d.LookupTargetFields = QStringLiteral("oldstkid;matid;matName;matSpec;oldqty");
    d.LookupCaptions = QStringLiteral("库别代号;原料代号;原料名称;原料规格;库存数量");
    // The lookup settings live in the shared dm() object, so unused ones are cleared to keep those
    // of an earlier lookup from applying here.
    d.LookupSearchField.clear();
    d.LookupTitle.clear();
    d.ShowLookup(qryMain);
    // Picking the same silo again keeps the target, while going from A to B empties it. Both sides
    // are trimmed so that padding does not count as a change.
    if (qryMain.value(QStringLiteral("oldstkid")).toString().trimmed() != before)
        qryMain.setValue(QStringLiteral("newstkid"), QVariant());
}

void TfrmMMchangeStk::cxDBButtonEdit1PropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    const QString source = qryMain.value(QStringLiteral("oldstkid")).toString().trimmed();
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kTargetSilosSql);
    // The silo is passed under two names because the query uses it twice: to leave the source out
    // and to find its plant. Both must carry the same value.
    d.LookupParams = {{QStringLiteral("matid"), qryMain.value(QStringLiteral("matid")).toString().trimmed()},
                      {QStringLiteral("source"), source},
                      {QStringLiteral("source2"), source}};
    // The list shows the material too, but only the silo is copied, so the row keeps the material
    // set by the source pick.
    d.LookupSourceFields = QStringLiteral("stkid");
    d.LookupTargetFields = QStringLiteral("newstkid");
    d.LookupCaptions = QStringLiteral("库别代号;原料代号");
    d.LookupSearchField.clear();
    d.LookupTitle.clear();
    d.ShowLookup(qryMain);
}

// Reads stored_ and not qryMain, so the result names the silos before the current edit.
QStringList TfrmMMchangeStk::storedSilos() const {
    return {stored_.value(QStringLiteral("oldstkid")).toString().trimmed(),
            stored_.value(QStringLiteral("newstkid")).toString().trimmed()};
}

void TfrmMMchangeStk::spdSaveClick() {
    if (!qryMain.editing()) {
        SetBrowseButtons();
        return;
    }
    const QString refusal = CheckRequired();
    if (!refusal.isEmpty()) {
        ui::warning(refusal);
        return;
    }
    // "0.0" and "-5" are refused as "0" is: only a quantity above 0 moves stock.
    bool number = false;
    // The editor's text is parsed, so a blank or non-numeric entry is caught through number.
    // Writing the test as !(qty > 0) also refuses NaN, for which qty <= 0 would be false.
    const double qty = dbedtTranqty->text().trimmed().toDouble(&number);
    if (!number || !(qty > 0)) {
        ui::warning(QString::fromUtf16(kTransferQtyInvalid));
        return;
    }
    if (refusedByClosedMonth())
        return;
    // Changing a transfer from A→B to A→C gives A, B, A, C: B must lose the quantity it had
    // gained, and C must gain it. A silo can appear twice.
    QStringList silos = storedSilos();
    silos << qryMain.value(QStringLiteral("oldstkid")).toString().trimmed()
          << qryMain.value(QStringLiteral("newstkid")).toString().trimmed();
    // Stays false when post() itself fails; the row is then not refreshed, and the user's input is
    // left in place for another try.
    bool posted = false;
    try {
        // t is destroyed while the exception unwinds, before a handler's body runs, so the refresh
        // in the handlers reads the state after the rollback.
        db::Transaction t(dm().dbcon);
        qryMain.post();
        posted = true;
        refreshSilos(silos);
        t.commit();
    } catch (const db::RefusedError&) {
        if (posted)
            qryMain.refresh();
        // A refusal goes on to the caller with its own text; other database errors are reported
        // below with the exception prefix.
        throw;
    } catch (const db::DbError& e) {
        // A failure after the post leaves the list showing a row the rollback took away.
        if (posted)
            qryMain.refresh();
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    // Reached only after the commit, so the message and the browse buttons stand for a transfer
    // that is really stored.
    ui::information(QStringLiteral("保存成功！"));
    SetBrowseButtons();
}

void TfrmMMchangeStk::spdDeleteClick() {
    deleteRow(storedSilos());
}

}  // namespace torva::materials
