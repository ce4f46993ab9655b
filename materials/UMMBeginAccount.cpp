/*
 * Enters, saves and deletes the opening stock of the login plant's silos. A new row gets its date
 * and user from spdAddClick and its silo from the lookup; spdSaveClick then enables the silo,
 * posts the row and refreshes the stock in one transaction. MM_Stock.onoff ties the steps
 * together: the lookup offers silos where it is not 'Y', the save sets it to 'Y', and the delete
 * sets it back to 'N'.
 */
#include "materials/UMMBeginAccount.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QVBoxLayout>

namespace torva::materials {

namespace {

constexpr char16_t kEmployeesSql[] = uR"(select empid, empname from HR_employee order by empid)";
// A null onoff counts as not enabled, so a silo that was never switched on is offered too.
constexpr char16_t kSilosToOpenSql[] =
    uR"(select stkid, matid, matname, matspec from MM_Stock
where factid = :factid and coalesce(onoff, 'N') <> 'Y' order by stkid)";
// The condition makes the update its own check: it changes a row while the silo is still closed
// and none once it is 'Y', and spdSaveClick takes a count of 0 as a refusal.
constexpr char16_t kEnableSiloSql[] =
    uR"(update MM_Stock set onoff = 'Y' where stkid = :stkid and coalesce(onoff, 'N') <> 'Y')";
constexpr char16_t kDisableSiloSql[] = uR"(update MM_Stock set onoff = 'N' where stkid = :stkid)";

// One row opens a silo's account on a day of the login plant; no lines.
constexpr StockDocSpec kSpec{u"initstkid", nullptr, u"initStkdate", nullptr, nullptr, nullptr};

}  // namespace

TfrmMMBeginAccount::TfrmMMBeginAccount(QWidget* parent) : TfrmMMStockDoc(parent, kSpec), qryEmployee(this) {
    setObjectName(QStringLiteral("frmMMBeginAccount"));
    setWindowTitle(QStringLiteral("库别期初作业"));
    gdtv->addColumns({{u"起帐编号", u"initstkid", 110},
                      {u"库别", u"stkid", 70},
                      {u"原料代号", u"matid", 70},
                      {u"原料名称", u"matName", 110},
                      {u"原料规格", u"matSpec", 100},
                      {u"起帐值", u"initqty", 70},
                      {u"起帐日期", u"initStkdate", 120},
                      {u"起帐单价", u"initprice", 70},
                      {u"盘点人员", u"empid", 70}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtInitstkid = block.add<ui::DbEdit>(0, 0, QStringLiteral("起帐编号"), QStringLiteral("initstkid"));
    dbedtInitstkid->keepReadOnly = true;
    btnedtStkid = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("库别"), QStringLiteral("stkid"), true,
                                                  btnStkid, QStringLiteral("btnStkid"));
    dbedtMatid = block.add<ui::DbEdit>(1, 1, QStringLiteral("原料代号"), QStringLiteral("matid"), true);
    dbedtMatName = block.add<ui::DbEdit>(2, 0, QStringLiteral("原料名称"), QStringLiteral("matName"), true);
    dbedtMatSpec = block.add<ui::DbEdit>(2, 1, QStringLiteral("原料规格"), QStringLiteral("matSpec"), true);
    // These four are filled together by the silo lookup; typing into one could pair a silo with a
    // material it does not hold.
    for (ui::DbEdit* shown : {btnedtStkid, dbedtMatid, dbedtMatName, dbedtMatSpec})
        shown->keepReadOnly = true;
    dbedtInitqty = block.add<ui::DbEdit>(3, 0, QStringLiteral("起帐值"), QStringLiteral("initqty"), true);
    dbdtInitStkdate =
        block.add<ui::DbDateEdit>(3, 1, QStringLiteral("起帐日期"), QStringLiteral("initStkdate"));
    dbdtInitStkdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    dbedtInitprice = block.add<ui::DbEdit>(4, 0, QStringLiteral("起帐单价"), QStringLiteral("initprice"));
    dblcbEmpid = block.add<ui::DbLookupCombo>(4, 1, QStringLiteral("盘点人员"), QStringLiteral("empid"));
    panel->addWidget(editors);
    panel->addStretch(1);

    connect(btnStkid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnedtStkidPropertiesButtonClick(); }); });
}

void TfrmMMBeginAccount::spdQueryClick() {
    forms::TfrmBaseGrid::spdQueryClick();
    // The employee list is opened once, after the first query that works; later queries find it
    // active and stop here.
    if (!qryMain.active() || qryEmployee.active())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee);
    ui::showLookupItems(qryEmployee, dblcbEmpid, gdtv, QStringLiteral("empid"));
}

void TfrmMMBeginAccount::spdAddClick() {
    // One clock reading serves both the document and initStkdate, so the two cannot fall on
    // different sides of midnight or of a month's end.
    const QDateTime now = QDateTime::currentDateTime();
    addDocument(now, {{"factid", dm().FactID}, {"initStkdate", now}, {"empid", dm().UserID}});
}

// Only a new opening picks its silo: a saved one stays with the silo it enabled.
void TfrmMMBeginAccount::btnedtStkidPropertiesButtonClick() {
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    core::Tdm& d = dm();
    // ShowLookup gets only the dataset, so its query and field lists are set on the data module
    // beforehand. Source and target fields pair by position: matname goes into matName. Search
    // field and title are cleared so that nothing from an earlier lookup stays in force.
    d.LookupSQL = QString::fromUtf16(kSilosToOpenSql);
    d.LookupParams = {{QStringLiteral("factid"), d.FactID}};
    d.LookupSourceFields = QStringLiteral("stkid;matid;matname;matspec");
    d.LookupTargetFields = QStringLiteral("stkid;matid;matName;matSpec");
    d.LookupCaptions = QStringLiteral("库别代号;原料代号;原料名称;原料规格");
    d.LookupSearchField.clear();
    d.LookupTitle.clear();
    d.ShowLookup(qryMain);
}

// Gives the field as it was last stored, not as it stands in the editors, so a delete acts on the
// silo the row was saved with. Without a current row, or on a new one with nothing stored yet, the
// text is empty.
QString TfrmMMBeginAccount::storedText(const QString& field) const {
    if (qryMain.recNo() < 0 || qryMain.state() == db::Dataset::State::Insert)
        return {};
    return qryMain.storedCell(qryMain.recNo(), qryMain.fieldIndex(field)).toString().trimmed();
}

void TfrmMMBeginAccount::spdSaveClick() {
    if (!qryMain.editing()) {
        SetBrowseButtons();
        return;
    }
    // Both refusals come before the transaction starts, so a refused row has changed nothing in
    // MM_Stock.
    const QString refusal = CheckRequired();
    if (!refusal.isEmpty()) {
        ui::warning(refusal);
        return;
    }
    if (refusedByClosedMonth())
        return;
    // Only a new opening runs the enabling update. For a saved one the silo is already 'Y', the
    // update would change no row, and the save would be refused.
    const bool opening = qryMain.state() == db::Dataset::State::Insert;
    const QString stkid = qryMain.value(QStringLiteral("stkid")).toString().trimmed();
    bool posted = false;
    try {
        // Enabling comes before the post so that it settles a race: when two workstations open the
        // same silo, the second changes no row and returns with neither post nor commit.
        db::Transaction t(dm().dbcon);
        if (opening &&
            dm().dbcon.exec(QString::fromUtf16(kEnableSiloSql), {{QStringLiteral("stkid"), stkid}}) == 0) {
            ui::warning(QString::fromUtf16(kSiloAlreadyOpen));
            return;
        }
        qryMain.post();
        // Set only after the post returns: if the post itself fails, the catch below skips the
        // refresh and the entered values are not reloaded over.
        posted = true;
        refreshSilos({stkid});
        t.commit();
    } catch (const db::DbError& e) {
        // A failure after the post leaves the list showing a row the rollback took away.
        if (posted)
            qryMain.refresh();
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    ui::information(QStringLiteral("保存成功！"));
    SetBrowseButtons();
}

// Deleting the opening closes the silo's account again.
void TfrmMMBeginAccount::spdDeleteClick() {
    // Read before deleteRow, while the row is still the current one. The callback holds this local
    // by reference, so it must run before this method returns.
    const QString stkid = storedText(QStringLiteral("stkid"));
    deleteRow({stkid}, [this, &stkid] {
        dm().dbcon.exec(QString::fromUtf16(kDisableSiloSql), {{QStringLiteral("stkid"), stkid}});
    });
}

}  // namespace torva::materials
