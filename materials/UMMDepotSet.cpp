/*
 * Lists and edits the silos and charts the book quantity of the rows listed. FormShow presets the
 * plant and state filters, and spdQueryClick turns them into the query that fills qryMain, the
 * dataset behind the grid, the editors and the chart. Deleting a stored silo or changing its
 * material first asks storedQuantity, which reads the database and not the list. Quantity, price
 * and enabled state are shown read-only.
 */
#include "materials/UMMDepotSet.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/chart.h"
#include "framework/ui/messages.h"
#include "materials/materialspub.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torva::materials {

namespace {

// Three spaces part the code from the name. FormShow and spdQueryClick look for the same three
// when they pick out the code, so the separator has to change in all three places at once.
constexpr char16_t kPlantItemsSql[] =
    uR"(select factid || '   ' || factname from pub_factory order by factid)";
constexpr char16_t kPlantsSql[] = uR"(select factid, factname from pub_factory order by factid)";
// With 1=1 in place, spdQueryClick can append each filter as one more "and", whichever of them are
// set.
constexpr char16_t kSilosSql[] = uR"(select * from MM_Stock where 1=1)";
constexpr char16_t kSilosOrder[] = uR"( order by factid, stkid)";
constexpr char16_t kStoredQtySql[] = uR"(select coalesce(curqty, 0) from MM_Stock where stkid = :stkid)";
constexpr char16_t kMaterialsLookupSql[] = uR"(select matid, matname, matSpec from MM_Material where 1=1)";

}  // namespace

TfrmMMDepotSet::TfrmMMDepotSet(QWidget* parent) : forms::TfrmBaseGrid(parent), qryFactory(this) {
    setObjectName(QStringLiteral("frmMMDepotSet"));
    setWindowTitle(QStringLiteral("库别资料设定"));

    // The panel's own filters; with them there the base builds no panel from S_Tree_Qry.
    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    cbbFact = new QComboBox(pnlQry);
    cbbFact->setObjectName(QStringLiteral("cbbFact"));
    cbbFact->setMinimumWidth(160);
    cbbOnoff = new QComboBox(pnlQry);
    cbbOnoff->setObjectName(QStringLiteral("cbbOnoff"));
    // The blank item stands for no filter on the state.
    cbbOnoff->addItems({QString(), QStringLiteral("Y"), QStringLiteral("N")});
    // Counting from 0 puts the filters ahead of what the base already placed in the layout, each
    // label just before its combo.
    int at = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("厂别"), pnlQry), cbbFact,
                                                      new QLabel(QStringLiteral("启用否"), pnlQry), cbbOnoff})
        query->insertWidget(at++, w);

    gdtv->addColumns({{u"厂别", u"factid", 90},
                      {u"库别代号", u"stkid", 80},
                      {u"库别名称", u"stkname", 120},
                      {u"原料代号", u"matid", 70},
                      {u"原料名称", u"matName", 110},
                      {u"原料规格", u"matSpec", 100},
                      {u"库存单位", u"unit", 60},
                      {u"最低库存", u"minqty", 70},
                      {u"最高库存", u"maxqty", 70},
                      {u"当前数量", u"curqty", 70},
                      {u"当前单价", u"curPrice", 70},
                      {u"启用否", u"onoff", 50}});

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dblcbFactid = block.add<ui::DbLookupCombo>(0, 0, QStringLiteral("厂别"), QStringLiteral("factid"), true);
    dbedtStkid = block.add<ui::DbEdit>(1, 0, QStringLiteral("库别代号"), QStringLiteral("stkid"), true);
    dbedtStkid->keyField = true;
    dbedtStkname = block.add<ui::DbEdit>(1, 1, QStringLiteral("库别名称"), QStringLiteral("stkname"));
    btnedtMatID = block.addWithButton<ui::DbEdit>(2, 0, QStringLiteral("所属原料"), QStringLiteral("matid"),
                                                  true, btnMatID, QStringLiteral("btnMatID"));
    // The material changes through the button alone, because the check for stock still in the silo
    // sits in the button's handler.
    btnedtMatID->keepReadOnly = true;
    dbedtMatName = block.add<ui::DbEdit>(2, 1, QStringLiteral("原料名称"), QStringLiteral("matName"));
    dbedtMatSpec = block.add<ui::DbEdit>(3, 0, QStringLiteral("原料规格"), QStringLiteral("matSpec"));
    dbcbbUnit = block.add<ui::DbComboBox>(3, 1, QStringLiteral("库存单位"), QStringLiteral("unit"));
    dbcbbUnit->addItems({QString(), QStringLiteral("T"), QStringLiteral("kg")});
    dbedtMinqty = block.add<ui::DbEdit>(4, 0, QStringLiteral("库存范围"), QStringLiteral("minqty"));
    dbedtMaxqty = block.add<ui::DbEdit>(4, 1, QStringLiteral("至"), QStringLiteral("maxqty"));
    dbedtCurqty = block.add<ui::DbEdit>(5, 0, QStringLiteral("当前数量"), QStringLiteral("curqty"));
    dbedtCurPrice = block.add<ui::DbEdit>(5, 1, QStringLiteral("当前单价"), QStringLiteral("curPrice"));
    dbchkOnoff = block.addCheck(6, 0, QStringLiteral("启用否"), QStringLiteral("onoff"));
    dbchkOnoff->checkedValue = QStringLiteral("Y");
    dbchkOnoff->uncheckedValue = QStringLiteral("N");
    dbchkOnoff->keepReadOnly = true;
    block.place(6, 1, {},
                new QLabel(QStringLiteral("默认为未启用，做了库别期初作业后状态会自动改为启用  "), editors));
    for (ui::DbEdit* shown : {dbedtMatName, dbedtMatSpec, dbedtCurqty, dbedtCurPrice})
        shown->keepReadOnly = true;
    panel->addWidget(editors);
    panel->addStretch(1);

    tsChart = new QWidget(pgc1);
    auto* page = new QVBoxLayout(tsChart);
    page->setContentsMargins(0, 0, 0, 0);
    chtStock = new ui::DataChart(ui::DataChart::Kind::Bars, QStringLiteral("stkid"),
                                 {{QStringLiteral("curqty"), QStringLiteral("存量")}}, tsChart);
    chtStock->setObjectName(QStringLiteral("chtStock"));
    // The chart shares the grid's dataset, so its bars are the silos of the last query, not all
    // those in MM_Stock.
    chtStock->setDataset(&qryMain);
    page->addWidget(chtStock);
    pgc1->addTab(tsChart, QStringLiteral("最新库存图表"));

    connect(btnMatID, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnedtMatIDPropertiesButtonClick(); }); });
}

void TfrmMMDepotSet::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    dm().FillComboItems(QString::fromUtf16(kPlantItemsSql), cbbFact);
    // Added after the fill so that it comes first; the blank item stands for all plants.
    cbbFact->insertItem(0, QString());
    // The spaces mark where the code ends: for login plant 01, "01   North" matches and "011
    // South" does not.
    const QString login = dm().FactID + QStringLiteral("   ");
    // Stays at 0, the blank item, when the login plant is not in the list; the query then covers
    // all plants.
    int at = 0;
    for (int i = 0; i < cbbFact->count(); ++i)
        if (cbbFact->itemText(i).startsWith(login))
            at = i;
    cbbFact->setCurrentIndex(at);
    // The form starts on the enabled silos. One just added is stored with 'N', so a new query
    // lists it only under N or the blank item.
    cbbOnoff->setCurrentText(QStringLiteral("Y"));
}

void TfrmMMDepotSet::spdQueryClick() {
    QString sql = QString::fromUtf16(kSilosSql);
    db::Params params;
    const QString plant = cbbFact->currentText().trimmed();
    if (!plant.isEmpty()) {
        sql += QStringLiteral(" and factid = :factid");
        // The part before the first three spaces is the code: "01   North" gives 01. It is bound
        // as a parameter and never joined into the SQL text.
        params.set(QStringLiteral("factid"), plant.section(QStringLiteral("   "), 0, 0).trimmed());
    }
    const QString enabled = cbbOnoff->currentText().trimmed();
    // A silo whose onoff is null equals neither Y nor N, so it is listed only when this filter is
    // blank.
    if (!enabled.isEmpty()) {
        sql += QStringLiteral(" and onoff = :onoff");
        params.set(QStringLiteral("onoff"), enabled);
    }
    dm().OpenBizQuery(sql + QString::fromUtf16(kSilosOrder), qryMain, params);
    // If the query did not open, the buttons and the plant list stay as they are.
    if (!qryMain.active())
        return;
    SetBrowseButtons();
    // The plant names are loaded once, by the first query that opens; later queries reuse them.
    if (!qryFactory.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kPlantsSql), qryFactory);
        ui::showLookupItems(qryFactory, dblcbFactid, gdtv, QStringLiteral("factid"));
    }
}

void TfrmMMDepotSet::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // Without this check, an add that started no new row would have its defaults written to
    // whichever row is current.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
    // The check box is read-only, so the starting state has to be set here; saving the silo's
    // opening stock later turns it to 'Y'.
    qryMain.setValue(QStringLiteral("onoff"), QStringLiteral("N"));
}

// Asks by the silo code the row was stored with, so a code retyped in the editor cannot lead to
// another silo's stock. It needs a current, stored row, which both callers make sure of first.
double TfrmMMDepotSet::storedQuantity() {
    // The stored row's code: the list may be older than the stock the server keeps.
    const QString stkid =
        qryMain.storedCell(qryMain.recNo(), qryMain.fieldIndex(QStringLiteral("stkid"))).toString();
    return dm()
        .dbcon.scalar(QString::fromUtf16(kStoredQtySql), {{QStringLiteral("stkid"), stkid.trimmed()}})
        .toDouble();
}

void TfrmMMDepotSet::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    // A row still being inserted has no stored stock and goes straight to the base. For the others
    // anything but 0 refuses, below zero as well: -0.5 blocks the delete just as 12 does.
    if (qryMain.state() != db::Dataset::State::Insert && storedQuantity() != 0) {
        ui::warning(QString::fromUtf16(kSiloDeleteRefused));
        return;
    }
    forms::TfrmBaseGrid::spdDeleteClick();
}

void TfrmMMDepotSet::btnedtMatIDPropertiesButtonClick() {
    if (!qryMain.editing())
        return;
    // A new silo may take any material. For a stored one the quantity is asked for first, since
    // its stock was booked under the present material and would pass to another one with the
    // change.
    if (qryMain.state() == db::Dataset::State::Edit && storedQuantity() != 0) {
        ui::warning(QString::fromUtf16(kSiloMaterialRefused));
        return;
    }
    core::Tdm& d = dm();
    // Everything ShowLookup needs is set before the call. The parameters are emptied because this
    // query has none and an earlier lookup may have left its own. Fields pair by position, so
    // matname fills matName.
    d.LookupSQL = QString::fromUtf16(kMaterialsLookupSql);
    d.LookupParams = {};
    d.LookupSourceFields = QStringLiteral("matid;matname;matSpec");
    d.LookupTargetFields = QStringLiteral("matid;matName;matSpec");
    d.LookupCaptions = QStringLiteral("原料代号;原料名称;原料规格");
    d.LookupSearchField = QStringLiteral("matid");
    d.LookupTitle = QStringLiteral("原材编号");
    d.ShowLookup(qryMain);
}

}  // namespace torva::materials
