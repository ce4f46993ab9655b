/*
 * Records material returned to suppliers as documents with one line for each silo entry. A query
 * by date opens the documents, and the line dataset follows the current one. The document's
 * supplier decides which silos a line may choose, and the chosen silo fills in the material
 * fields. Handlers on the line dataset refuse changes to an unsaved document or a closed month,
 * note the silos concerned, and refresh their stock once the line is written. A document therefore
 * has to be saved, with its supplier, before lines are added.
 */
#include "materials/UMMback.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace torva::materials {

namespace {

// An empty start date leaves the query open towards the past.
constexpr char16_t kReturnsSql[] =
    uR"(select * from MM_BACK where BakDate >= :bdate and BakDate < :eafter order by BakDate desc, BAKid desc)";
constexpr char16_t kLinesSql[] = uR"(select * from MM_BACKb where bakid = :BAKid order by id)";
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where deptid = :deptid order by empid)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname from SCM_Supplyer where useing = '1' order by vendid)";
// The result is read by position: silo, material number, name, specification, unit. Changing the
// column order means changing colStkidPropertiesChange too. Intakes without a silo are left out,
// since a return line could not be assigned to them.
constexpr char16_t kSupplierSilosSql[] =
    uR"(select distinct b.stkid, a.matid, a.matName, a.matSpec, a.unit from MM_IMPb b join MM_IMP a on a.IMPid = b.impid
where a.vendid = :vendid and coalesce(b.stkid, '') <> '' order by b.stkid)";
constexpr char16_t kSilosOfReturnSql[] =
    uR"(select distinct stkid from MM_BACKb where bakid = :key and coalesce(stkid, '') <> '')";
constexpr char16_t kDeleteLinesSql[] = uR"(delete from MM_BACKb where bakid = :key)";
constexpr char16_t kStoredCountSql[] = uR"(select count(*) from MM_BACK where BAKid = :key)";

// Tells the shared document form which fields hold the key, plant and date, and which statements
// to run for a document. The three statements refer to the document number as :key.
constexpr StockDocSpec kSpec{u"BAKid",        u"factid",         u"BakDate",
                             kStoredCountSql, kSilosOfReturnSql, kDeleteLinesSql};

}  // namespace

TfrmMMback::TfrmMMback(QWidget* parent)
    : TfrmMMStockDoc(parent, kSpec), qryBAKb(this), qryEmployee(this), qrySupplier(this), qryStock(this) {
    setObjectName(QStringLiteral("frmMMback"));
    setWindowTitle(QStringLiteral("退料作业"));

    addDatePair(pnlQry, QStringLiteral("退料日期"), dtpBegin, dtpEnd);

    gdtv->addColumns({{u"退料单号", u"BAKid", 110},
                      {u"退料日期", u"BakDate", 80},
                      {u"供应厂商", u"vendid", 100},
                      {u"退料类型", u"Baktype", 70},
                      {u"退料人", u"bakempid", 70},
                      {u"备注", u"memo", 150}});
    gdtv->column(gdtv->columnOfField(QStringLiteral("BakDate"))).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtBAKid = block.add<ui::DbEdit>(0, 0, QStringLiteral("退料单号"), QStringLiteral("BAKid"));
    dbedtBAKid->keepReadOnly = true;
    dbdtBakDate = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("退料日期"), QStringLiteral("BakDate"));
    dbdtBakDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dblcbVendid = block.add<ui::DbLookupCombo>(1, 0, QStringLiteral("供应厂商"), QStringLiteral("vendid"));
    dblcbBaktype = block.add<ui::DbLookupCombo>(1, 1, QStringLiteral("退料类型"), QStringLiteral("Baktype"));
    dblcbBakempid = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("退料人"), QStringLiteral("bakempid"));
    dbedtMemo = block.add<ui::DbEdit>(3, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    panel->addWidget(editors);
    // One list serves both the editor and the grid column, so the stored code 01 or 02 shows the
    // same text in both.
    const std::vector<std::pair<QVariant, QString>> types{{QStringLiteral("01"), QStringLiteral("质量退货")},
                                                          {QStringLiteral("02"), QStringLiteral("其他退货")}};
    dblcbBaktype->setItems(types);
    ui::GridColumn& type = gdtv->column(gdtv->columnOfField(QStringLiteral("Baktype")));
    type.editor = ui::EditorKind::LookupCombo;
    type.lookupItems = types;
    // The columns were already applied once above, so the lookup added since then needs a second
    // call.
    gdtv->applyColumns();

    auto* grid = new ui::Grid(pnlMain);
    gdtvBAKb = grid->view();
    gdtvBAKb->setObjectName(QStringLiteral("gdtvBAKb"));
    gdtvBAKb->setDataset(&qryBAKb);
    gdtvBAKb->setAutoEdit(true);
    gdtvBAKb->setNewItemRowVisible(true);
    gdtvBAKb->setFooterVisible(true);
    gdtvBAKb->addColumns({{u"库别代号", u"stkid", 80},
                          {u"材料编号", u"matid", 70},
                          {u"材料名称", u"matName", 110},
                          {u"材料规格", u"matSpec", 100},
                          {u"退货数量", u"BAKqty", 80},
                          {u"单位", u"unit", 50}});
    // The silo must stay the first column: the click handler below and colStkidPropertiesInitPopup
    // both address it as column 0.
    gdtvBAKb->column(0).editor = ui::EditorKind::LookupCombo;
    // These fields are copied from the chosen silo's intakes, so typing is blocked to keep them
    // consistent with it.
    for (const char* field : {"matid", "matName", "matSpec", "unit"})
        gdtvBAKb->column(gdtvBAKb->columnOfField(QString::fromLatin1(field))).readOnly = true;
    ui::GridColumn& qty = gdtvBAKb->column(gdtvBAKb->columnOfField(QStringLiteral("BAKqty")));
    qty.summary = ui::SummaryKind::Sum;
    qty.alignment = Qt::AlignRight | Qt::AlignVCenter;
    gdtvBAKb->applyColumns();
    panel->addWidget(new QLabel(QStringLiteral("退料明细"), pnlMain));
    panel->addWidget(grid, 1);

    setLines(qryBAKb);
    qryBAKb.setConnection(&dm().dbcon);
    qryBAKb.setSQL(QString::fromUtf16(kLinesSql));
    qryBAKb.setMaster(&qryMain, {{QStringLiteral("BAKid"), QStringLiteral("BAKid")}});
    // Checking before the insert refuses the row at once, instead of after the user has filled it
    // in.
    qryBAKb.beforeInsert.add([this](db::Dataset&) { guardLine(); });
    qryBAKb.onNewRecord.add([this](db::Dataset& d) {
        d.setValue(QStringLiteral("bakid"), qryMain.value(QStringLiteral("BAKid")));
        d.setValue(QStringLiteral("compid"), dm().CompID);
    });
    qryBAKb.beforePost.add([this](db::Dataset&) { qryBAKbBeforePost(); });
    qryBAKb.beforeDelete.add([this](db::Dataset& d) {
        guardLine();
        // Noted while the row still exists; afterWrite uses the list when the line is gone.
        touched_ = QStringList{d.cell(d.recNo(), d.fieldIndex(QStringLiteral("stkid"))).toString().trimmed()};
    });
    // The line and its silos' stock are stored together or not at all, whichever way it is posted.
    qryBAKb.afterWrite.add([this](db::Dataset&) { refreshSilos(touched_); });

    // The silo list is rebuilt when the cell is clicked, because the document's supplier may have
    // changed since the last time.
    connect(gdtvBAKb, &ui::GridTableView::cellClicked, this, [this](int, int column) {
        if (column == 0)
            forms::runHandler([this] { colStkidPropertiesInitPopup(); });
    });
    watchField(this, qryBAKb, QStringLiteral("stkid"), [this] { colStkidPropertiesChange(); });
}

void TfrmMMback::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    dtpEnd->setValue(QDateTime::currentDateTime());
    // An empty start date is deliberate input for spdQueryClick, which then searches from 1900 on.
    dtpBegin->clear();
}

void TfrmMMback::spdQueryClick() {
    if (dtpEnd->isEmpty())
        return;
    // Both limits are set to midnight so that whole days are covered. With an end date of the 5th
    // at 14:30, the upper limit is the 6th at 00:00, and because the statement compares with less
    // than, returns from late on the 5th are included and those of the 6th are not.
    const QDateTime begin = dtpBegin->isEmpty() ? QDateTime(QDate(1900, 1, 1), QTime(0, 0))
                                                : QDateTime(dtpBegin->value().date(), QTime(0, 0));
    dm().OpenBizQuery(
        QString::fromUtf16(kReturnsSql), qryMain,
        {{QStringLiteral("bdate"), begin},
         {QStringLiteral("eafter"), QDateTime(dtpEnd->value().date().addDays(1), QTime(0, 0))}});
    if (!qryMain.active())
        return;
    // The lines are opened once; after that the master link set in the constructor ties them to
    // the current document.
    if (!qryBAKb.active())
        qryBAKb.open();
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
        ui::showLookupItems(qryEmployee, dblcbBakempid, gdtv, QStringLiteral("bakempid"));
    }
    if (!qrySupplier.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kSuppliersSql), qrySupplier);
        ui::showLookupItems(qrySupplier, dblcbVendid, gdtv, QStringLiteral("vendid"));
    }
    SetBrowseButtons();
}

void TfrmMMback::spdAddClick() {
    // The same day goes to addDocument and into BakDate. It follows the end date of the query, so
    // a return can be entered for the day being looked at.
    const QDateTime day = dtpEnd->isEmpty() ? QDateTime::currentDateTime() : dtpEnd->value();
    addDocument(day, {{"bakempid", dm().UserID},
                      {"factid", dm().FactID},
                      {"BakDate", day},
                      {"Baktype", QStringLiteral("01")},
                      {"DeliverType", QStringLiteral("01")}});
}

void TfrmMMback::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    // Another document may have another supplier, so the silo list is rebuilt for the row just
    // clicked.
    colStkidPropertiesInitPopup();
}

// The silos that received intakes of the document's supplier; none until a supplier is chosen.
void TfrmMMback::colStkidPropertiesInitPopup() {
    if (!qryMain.active())
        return;
    const QString vendid =
        qryMain.isEmpty() ? QString() : qryMain.value(QStringLiteral("vendid")).toString().trimmed();
    std::vector<std::pair<QVariant, QString>> items;
    if (vendid.isEmpty()) {
        // Closing the dataset also keeps colStkidPropertiesChange from filling in materials of a
        // previously chosen supplier.
        qryStock.close();
    } else {
        dm().OpenBizQuery(QString::fromUtf16(kSupplierSilosSql), qryStock,
                          {{QStringLiteral("vendid"), vendid}});
        for (int r = 0; qryStock.active() && r < qryStock.recordCount(); ++r)
            items.emplace_back(qryStock.cell(r, 0), qryStock.cell(r, 0).toString().trimmed());
    }
    // Assigned even when empty, so that the silos of an earlier supplier disappear from the list.
    gdtvBAKb->column(0).lookupItems = items;
    gdtvBAKb->applyColumns();
}

void TfrmMMback::colStkidPropertiesChange() {
    // The silo list must be loaded and the line in edit, since the match below writes into the
    // line.
    if (!qryBAKb.editing() || !qryStock.active())
        return;
    const QString stkid = qryBAKb.value(QStringLiteral("stkid")).toString().trimmed();
    for (int r = 0; r < qryStock.recordCount(); ++r) {
        // Both sides are compared without surrounding blanks. The first matching row supplies the
        // material fields; if none matches, the line keeps what it had.
        if (qryStock.cell(r, 0).toString().trimmed() != stkid)
            continue;
        qryBAKb.setValue(QStringLiteral("matid"), qryStock.cell(r, 1));
        qryBAKb.setValue(QStringLiteral("matName"), qryStock.cell(r, 2));
        qryBAKb.setValue(QStringLiteral("matSpec"), qryStock.cell(r, 3));
        qryBAKb.setValue(QStringLiteral("unit"), qryStock.cell(r, 4));
        return;
    }
}

void TfrmMMback::guardLine() {
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert)
        throw db::RefusedError(QString::fromUtf16(kSaveReturnFirst));
    // Plant and date are taken from stored_, so an unsaved change of the date in the header does
    // not affect the decision.
    if (monthClosed(stored_.value(QStringLiteral("factid")).toString(),
                    stored_.value(QStringLiteral("BakDate")).toDateTime()))
        throw db::RefusedError(QString::fromUtf16(kMonthClosed));
}

void TfrmMMback::qryBAKbBeforePost() {
    guardLine();
    if (blank(qryBAKb.value(QStringLiteral("BAKqty"))))
        throw db::RefusedError(QString::fromUtf16(kReturnQtyMissing));
    // If a line moves from silo 02 to 04, the stock of both changes, so the new silo and the
    // previously stored one are noted. An unchanged silo would appear twice and is reduced to one
    // entry.
    touched_ = QStringList{qryBAKb.value(QStringLiteral("stkid")).toString().trimmed()};
    touched_ << storedLine_.value(QStringLiteral("stkid")).toString().trimmed();
    touched_.removeDuplicates();
    qryBAKb.setValue(QStringLiteral("updid"), dm().UserID);
    qryBAKb.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
}

void TfrmMMback::spdPreviewClick() {
    forms::TfrmBaseGrid::spdPreviewClick();
    ppPreviewClick();
}

void TfrmMMback::spdPrintClick() {
    forms::TfrmBaseGrid::spdPrintClick();
    ppPrintClick();
}

}  // namespace torva::materials
