/*
 * Records requests to test raw material: it lists the requests of one day and lets the user add
 * one, pick the goods receipt it concerns and save it. qryMain holds the requests, while
 * qrySupplier feeds the supplier editor and is reloaded by openSuppliers with either the suppliers
 * in use or a single one. Saving looks up the supplier's short name in whatever qrySupplier holds
 * at that moment, so the two must be kept in step.
 */
#include "materials/UMMsywt.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "materials/materialspub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace torva::materials {

namespace {

// The range includes its start and excludes its end, so a request made at 15:40 falls within its
// day although WTRQ carries a time. The newest requests come first.
constexpr char16_t kRequestsSql[] =
    uR"(select * from QS_SYWTD where WTRQ >= :bdate and WTRQ < :eafter order by WTRQ desc, WTBH desc)";
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and deptid = :deptid
order by empid)";
constexpr char16_t kSuppliersSql[] =
    uR"(select vendid, shortname from SCM_Supplyer where useing = '1' order by vendid)";
// Unlike the full list this does not ask for useing, so a supplier no longer in use can still be
// shown on an old request. Both statements must return vendid first and shortname second, because
// spdSaveClick reads the columns by position.
constexpr char16_t kSupplierSql[] = uR"(select vendid, shortname from SCM_Supplyer where vendid = :vendid)";
// The left join keeps receipts whose supplier is not on file; their short name is then empty.
constexpr char16_t kIntakesSql[] =
    uR"(select a.IMPid, a.matid, a.matname, a.matspec, a.vendid, b.shortname
from MM_IMP a left join SCM_Supplyer b on a.vendid = b.vendid order by a.IMPid desc)";

}  // namespace

TfrmMMsywt::TfrmMMsywt(QWidget* parent) : forms::TfrmBaseGrid(parent), qryEmployee(this), qrySupplier(this) {
    setObjectName(QStringLiteral("frmMMsywt"));
    setWindowTitle(QStringLiteral("原材试验委托单"));
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    dtpDate = new ui::DateEdit(pnlQry);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    query->insertWidget(0, new QLabel(QStringLiteral("委托日期"), pnlQry));
    query->insertWidget(1, dtpDate);

    gdtv->addColumns({{u"委托编号", u"WTBH", 110},
                      {u"委托日期", u"WTRQ", 80},
                      {u"进货单号", u"IMPORTID", 110},
                      {u"材料编号", u"matID", 70},
                      {u"材料名称", u"matName", 110},
                      {u"品种规格", u"matSpec", 90},
                      {u"供应厂商", u"WTCS", 120},
                      {u"委托人", u"WTR", 70}});
    // Index 1 is WTRQ, the second column above. A column inserted before it would receive the date
    // format instead.
    gdtv->column(1).displayFormat = QStringLiteral("yyyy-MM-dd");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtWTBH = block.add<ui::DbEdit>(0, 0, QStringLiteral("委托编号"), QStringLiteral("WTBH"));
    dbdtWTRQ = block.add<ui::DbDateEdit>(0, 1, QStringLiteral("委托日期"), QStringLiteral("WTRQ"));
    dbdtWTRQ->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    btnImpid = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("进货单号"), QStringLiteral("IMPORTID"),
                                               false, btnImpidButton, QStringLiteral("btnImpidButton"));
    dbedtMatID = block.add<ui::DbEdit>(1, 1, QStringLiteral("材料编号"), QStringLiteral("matID"));
    dbedtMatName = block.add<ui::DbEdit>(2, 0, QStringLiteral("材料名称"), QStringLiteral("matName"));
    dbedtMatSpec = block.add<ui::DbEdit>(2, 1, QStringLiteral("品种规格"), QStringLiteral("matSpec"));
    dblcbVendid = block.add<ui::DbLookupCombo>(3, 0, QStringLiteral("供应厂商"), QStringLiteral("Vendid"));
    dblcbWTR = block.add<ui::DbLookupCombo>(3, 1, QStringLiteral("委托人"), QStringLiteral("WTR"));
    // The list type is spelled out because the editors are of different classes and share only the
    // FieldLink base; a plain braced list would not compile. These fields are filled by code or by
    // the receipt lookup, while the date and the requester stay open to typing.
    for (ui::FieldLink* shown : std::initializer_list<ui::FieldLink*>{
             dbedtWTBH, btnImpid, dbedtMatID, dbedtMatName, dbedtMatSpec, dblcbVendid})
        shown->keepReadOnly = true;
    panel->addWidget(editors);
    panel->addStretch(1);

    connect(btnImpidButton, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnImpidPropertiesButtonClick(); }); });
}

// Sets today as the day to query and loads both lists before the first use: an empty supplier code
// asks for all suppliers in use, and the employees are those of the login department.
void TfrmMMsywt::FormCreate() {
    forms::TfrmBaseGrid::FormCreate();
    dtpDate->setValue(QDateTime::currentDateTime());
    openSuppliers(QString());
    dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                      {{QStringLiteral("deptid"), dm().DeptID}});
    ui::showLookupItems(qryEmployee, dblcbWTR, gdtv, QStringLiteral("WTR"));
}

// Loads the supplier editor's choices. A blank code means all suppliers in use, any other code
// just that supplier. No grid column is passed on, since the list shows the stored name WTCS and
// needs no translation from the code.
void TfrmMMsywt::openSuppliers(const QString& vendid) {
    if (vendid.trimmed().isEmpty())
        dm().OpenBizQuery(QString::fromUtf16(kSuppliersSql), qrySupplier);
    else
        dm().OpenBizQuery(QString::fromUtf16(kSupplierSql), qrySupplier,
                          {{QStringLiteral("vendid"), vendid.trimmed()}});
    ui::showLookupItems(qrySupplier, dblcbVendid, nullptr, QString());
}

// Replaces the base class's query with one for a single day, from midnight to the next midnight.
// An empty date leaves the present list as it is.
void TfrmMMsywt::spdQueryClick() {
    if (dtpDate->isEmpty())
        return;
    const QDate day = dtpDate->value().date();
    dm().OpenBizQuery(QString::fromUtf16(kRequestsSql), qryMain,
                      {{QStringLiteral("bdate"), QDateTime(day, QTime(0, 0))},
                       {QStringLiteral("eafter"), QDateTime(day.addDays(1), QTime(0, 0))}});
    if (!qryMain.active())
        return;
    // The employees are normally loaded by FormCreate; this covers the case that the dataset is
    // not open.
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
        ui::showLookupItems(qryEmployee, dblcbWTR, gdtv, QStringLiteral("WTR"));
    }
    // The base class's query handler is not called here, so the buttons have to be set for
    // browsing explicitly.
    SetBrowseButtons();
}

// Presets requester, date and plant from the login and the query date, or from the current time if
// that date is empty.
void TfrmMMsywt::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (!qryMain.editing())
        return;
    const QDateTime day = dtpDate->isEmpty() ? QDateTime::currentDateTime() : dtpDate->value();
    qryMain.setValue(QStringLiteral("WTR"), dm().UserID);
    qryMain.setValue(QStringLiteral("WTRQ"), day);
    qryMain.setValue(QStringLiteral("FACTID"), dm().FactID);
    // Only a row being inserted gets a number, so an existing request keeps its own. The window
    // title is part of the number request and should not be changed lightly.
    if (qryMain.state() == db::Dataset::State::Insert)
        qryMain.setValue(QStringLiteral("WTBH"), dm().NewBillNo(windowTitle().trimmed(), dm().FactID, day));
}

// The list column 供应厂商 shows the supplier's short name, kept with the request.
void TfrmMMsywt::spdSaveClick() {
    // The name is set while the row is still editable and before the base class saves it, so that
    // both go to the table in one save.
    if (qryMain.editing()) {
        const QString vendid = qryMain.value(QStringLiteral("Vendid")).toString().trimmed();
        QString name;
        for (int r = 0; qrySupplier.active() && r < qrySupplier.recordCount(); ++r)
            if (qrySupplier.cell(r, 0).toString().trimmed() == vendid)
                name = qrySupplier.cell(r, 1).toString();
        // A code not found among the loaded suppliers, or one with an empty name, stores NULL
        // rather than an empty text.
        qryMain.setValue(QStringLiteral("WTCS"), name.isEmpty() ? QVariant() : QVariant(name));
    }
    forms::TfrmBaseGrid::spdSaveClick();
}

// Narrows the supplier list to the clicked request's own supplier; a request without one brings
// back all suppliers in use.
void TfrmMMsywt::gdtvCellClick() {
    forms::TfrmBaseGrid::gdtvCellClick();
    if (qryMain.active() && !qryMain.isEmpty())
        openSuppliers(qryMain.value(QStringLiteral("Vendid")).toString());
}

// After a pick the focus moves on to the next editor.
void TfrmMMsywt::btnImpidPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    // Remembered to tell a pick from a cancelled dialog: the focus moves on only if the receipt
    // number has changed, so choosing the same receipt again leaves it in place.
    const QVariant before = qryMain.value(QStringLiteral("IMPORTID"));
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kIntakesSql);
    // The lookup settings live in the shared data module, and kIntakesSql takes no parameters, so
    // any left by another lookup are cleared.
    d.LookupParams = {};
    d.LookupSourceFields = QStringLiteral("IMPid;matid;matname;matspec;shortname");
    d.LookupTargetFields = QStringLiteral("IMPORTID;matID;matName;matSpec;Vendid");
    d.LookupCaptions = QStringLiteral("进货单号;原料代号;原料名称;原料规格;供应商");
    d.LookupSearchField = QStringLiteral("matid");
    d.LookupTitle = QStringLiteral("原材编号");
    d.ShowLookup(qryMain);
    if (qryMain.value(QStringLiteral("IMPORTID")) != before && btnImpid->nextInFocusChain())
        btnImpid->nextInFocusChain()->setFocus();
    const QString vendid = qryMain.value(QStringLiteral("Vendid")).toString().trimmed();
    if (!vendid.isEmpty())
        openSuppliers(vendid);
}

}  // namespace torva::materials
