#include "materials/UMMStockChk.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "materials/UMMpub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace torva::materials {

namespace {

constexpr char16_t kCountsSql[] =
    uR"(select * from MM_StkChkH where ChkYYMM = :yymm order by Chkdate desc, Chkid desc)";
constexpr char16_t kLinesSql[] = uR"(select * from MM_StkChkB where Chkid = :Chkid order by stkid)";
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and deptid = :deptid
order by empid)";
constexpr char16_t kLineCountSql[] = uR"(select count(*) from MM_StkChkB where Chkid = :chkid)";
constexpr char16_t kAdjustedSilosSql[] =
    uR"(select distinct stkid from MM_StkChkB where Chkid = :key and coalesce(adqty, 0) <> 0)";
constexpr char16_t kDeleteLinesSql[] = uR"(delete from MM_StkChkB where Chkid = :key)";
constexpr char16_t kStoredCountSql[] = uR"(select count(*) from MM_StkChkH where Chkid = :key)";

constexpr StockDocSpec kSpec{u"Chkid",        u"factid",         u"ChkYYMM",
                             kStoredCountSql, kAdjustedSilosSql, kDeleteLinesSql};

}  // namespace

TfrmMMStockChk::TfrmMMStockChk(QWidget* parent)
    : TfrmMMStockDoc(parent, kSpec), qryStkChkB(this), qryEmployee(this) {
    setObjectName(QStringLiteral("frmMMStockChk"));
    setWindowTitle(QStringLiteral("盘点作业"));

    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    dtpMonth = new ui::DateEdit(pnlQry);
    dtpMonth->setObjectName(QStringLiteral("dtpMonth"));
    dtpMonth->setDisplayFormat(QStringLiteral("yyyyMM"));
    query->insertWidget(0, new QLabel(QStringLiteral("盘点年月"), pnlQry));
    query->insertWidget(1, dtpMonth);

    gdtv->addColumns({{u"盘点单号", u"Chkid", 110},
                      {u"盘点年月", u"ChkYYMM", 70},
                      {u"盘点日期", u"Chkdate", 120},
                      {u"盘点类型", u"chktype", 80},
                      {u"制单人", u"empid", 70},
                      {u"备注", u"memo", 150}});
    gdtv->column(gdtv->columnOfField(QStringLiteral("Chkdate"))).displayFormat =
        QStringLiteral("yyyy-MM-dd hh:mm");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtChkid = block.add<ui::DbEdit>(0, 0, QStringLiteral("盘点单号"), QStringLiteral("Chkid"));
    dbedtChkYYMM = block.add<ui::DbEdit>(0, 1, QStringLiteral("盘点年月"), QStringLiteral("ChkYYMM"));
    dbdtChkdate = block.add<ui::DbDateEdit>(1, 0, QStringLiteral("盘点日期"), QStringLiteral("Chkdate"));
    dbdtChkdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    dbcbChktype = block.add<ui::DbComboBox>(1, 1, QStringLiteral("盘点类型"), QStringLiteral("chktype"));
    dbcbChktype->addItems({QStringLiteral("例行盘点"), QStringLiteral("临时盘点")});
    dblcbEmpid = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("制单人"), QStringLiteral("empid"));
    dbedtMemo = block.add<ui::DbEdit>(3, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    for (ui::DbEdit* shown : {dbedtChkid, dbedtChkYYMM}) shown->keepReadOnly = true;
    panel->addWidget(editors);

    btn2 = new QPushButton(QStringLiteral("取账面值"), pnlMain);
    btn2->setObjectName(QStringLiteral("btn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn2);
    buttons->addStretch(1);
    panel->addLayout(buttons);

    // The lines come from the server alone: their navigator edits, saves and cancels.
    navStkChkB = new ui::DbNavigator(pnlMain);
    navStkChkB->setObjectName(QStringLiteral("navStkChkB"));
    navStkChkB->setVisibleButtons(ui::DbNavigator::Edit | ui::DbNavigator::Post | ui::DbNavigator::Cancel);
    navStkChkB->setDataset(&qryStkChkB);
    panel->addWidget(navStkChkB);
    auto* grid = new ui::Grid(pnlMain);
    gdtvStkChkB = grid->view();
    gdtvStkChkB->setObjectName(QStringLiteral("gdtvStkChkB"));
    gdtvStkChkB->setDataset(&qryStkChkB);
    gdtvStkChkB->setAutoEdit(true);
    gdtvStkChkB->setFooterVisible(true);
    gdtvStkChkB->addColumns({{u"库别代号", u"stkid", 70},
                             {u"材料编号", u"matid", 70},
                             {u"材料名称", u"matName", 110},
                             {u"材料规格", u"matSpec", 100},
                             {u"账面值", u"accountqty", 80},
                             {u"盘点值", u"Chkqty", 80},
                             {u"调整值", u"adqty", 80},
                             {u"单位", u"unit", 50},
                             {u"盘点人", u"chkempid", 70}});
    for (int c = 0; c < gdtvStkChkB->columnCount(); ++c) {
        ui::GridColumn& column = gdtvStkChkB->column(c);
        column.readOnly =
            column.fieldName != QLatin1String("Chkqty") && column.fieldName != QLatin1String("chkempid");
    }
    for (const char* field : {"accountqty", "Chkqty", "adqty"}) {
        ui::GridColumn& c = gdtvStkChkB->column(gdtvStkChkB->columnOfField(QString::fromLatin1(field)));
        c.summary = ui::SummaryKind::Sum;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    gdtvStkChkB->applyColumns();
    panel->addWidget(grid, 1);

    setLines(qryStkChkB);
    qryStkChkB.setConnection(&dm().dbcon);
    qryStkChkB.setSQL(QString::fromUtf16(kLinesSql));
    qryStkChkB.setMaster(&qryMain, {{QStringLiteral("Chkid"), QStringLiteral("Chkid")}});
    qryStkChkB.beforeInsert.add(
        [](db::Dataset&) { throw db::RefusedError(QString::fromUtf16(kSaveCountFirst)); });
    qryStkChkB.beforeDelete.add(
        [](db::Dataset&) { throw db::RefusedError(QString::fromUtf16(kSaveCountFirst)); });
    qryStkChkB.beforePost.add([this](db::Dataset& d) {
        guardLine();
        calc();
        d.setValue(QStringLiteral("updid"), dm().UserID);
        d.setValue(QStringLiteral("updtime"), QDateTime::currentDateTime());
    });
    // The line and its silo's stock are stored together or not at all, whichever way it is posted.
    qryStkChkB.afterWrite.add(
        [](db::Dataset& d) { refreshSilos({d.value(QStringLiteral("stkid")).toString().trimmed()}); });

    connect(btn2, &QPushButton::clicked, this, [this] { forms::runHandler([this] { btn2Click(); }); });
    connect(&qryStkChkB, &db::Dataset::stateChanged, this, [this] {
        seenChkqty_ = qryStkChkB.editing() ? qryStkChkB.value(QStringLiteral("Chkqty")) : QVariant();
    });
    connect(&qryStkChkB, &db::Dataset::rowChanged, this, [this] {
        if (changing_ || !qryStkChkB.editing())
            return;
        const QVariant now = qryStkChkB.value(QStringLiteral("Chkqty"));
        if (now == seenChkqty_)
            return;
        seenChkqty_ = now;
        changing_ = true;
        forms::runHandler([this] { calc(); });
        changing_ = false;
    });
}

void TfrmMMStockChk::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    dtpMonth->setValue(QDateTime::currentDateTime());
}

void TfrmMMStockChk::spdQueryClick() {
    if (dtpMonth->isEmpty())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kCountsSql), qryMain,
                      {{QStringLiteral("yymm"), dtpMonth->value().toString(QStringLiteral("yyyyMM"))}});
    if (!qryMain.active())
        return;
    if (!qryStkChkB.active())
        qryStkChkB.open();
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
        ui::showLookupItems(qryEmployee, dblcbEmpid, gdtv, QStringLiteral("empid"));
        ui::showLookupItems(qryEmployee, nullptr, gdtvStkChkB, QStringLiteral("chkempid"));
    }
    SetBrowseButtons();
}

void TfrmMMStockChk::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime month = dtpMonth->isEmpty() ? now : dtpMonth->value();
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
    qryMain.setValue(QStringLiteral("Chkdate"), now);
    qryMain.setValue(QStringLiteral("empid"), dm().UserID);
    qryMain.setValue(QStringLiteral("chktype"), QStringLiteral("例行盘点"));
    qryMain.setValue(QStringLiteral("ChkYYMM"), month.toString(QStringLiteral("yyyyMM")));
    qryMain.setValue(QStringLiteral("Chkid"), dm().NewBillNo(windowTitle().trimmed(), dm().FactID, now));
}

void TfrmMMStockChk::guardLine() {
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert)
        throw db::RefusedError(QString::fromUtf16(kSaveCountFirst));
    if (monthClosed(stored_.value(QStringLiteral("factid")).toString(),
                    monthDate(stored_.value(QStringLiteral("ChkYYMM")))))
        throw db::RefusedError(QString::fromUtf16(kMonthClosed));
}

// The adjustment follows the counted value: counted − book, empty while nothing is counted.
void TfrmMMStockChk::calc() {
    if (!qryStkChkB.editing())
        return;
    const QVariant counted = qryStkChkB.value(QStringLiteral("Chkqty"));
    if (blank(counted)) {
        qryStkChkB.setValue(QStringLiteral("adqty"), QVariant());
        return;
    }
    const double ad = counted.toDouble() - qryStkChkB.value(QStringLiteral("accountqty")).toDouble();
    qryStkChkB.setValue(QStringLiteral("adqty"), std::round(ad * 1000.0) / 1000.0);
}

void TfrmMMStockChk::btn2Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const QString chkid = qryMain.value(QStringLiteral("Chkid")).toString().trimmed();
    const QString factid = qryMain.value(QStringLiteral("factid")).toString().trimmed();
    if (chkid.isEmpty() || factid.isEmpty() || blank(qryMain.value(QStringLiteral("ChkYYMM")))) {
        ui::warning(QString::fromUtf16(kCountKeysMissing));
        return;
    }
    if (qryMain.state() == db::Dataset::State::Insert) {
        ui::warning(QString::fromUtf16(kSaveCountFirst));
        return;
    }
    if (dm().dbcon.scalar(QString::fromUtf16(kLineCountSql), {{QStringLiteral("chkid"), chkid}}).toInt() >
            0 &&
        ui::question(QString::fromUtf16(kRetakeBookValues), ui::mbYes | ui::mbNo, QStringLiteral("信息")) !=
            ui::mbYes)
        return;
    if (qryStkChkB.editing())
        qryStkChkB.cancel();
    try {
        db::StoredProc proc(dm().dbcon, QStringLiteral("MM_CalcChkQty"));
        proc.addParam(QStringLiteral("@CHKid"), db::ParamType::Text, 20, db::ParamDir::Input, chkid);
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, factid);
        proc.execute();
    } catch (const db::DbError& e) {
        // A failed run says why instead of nothing; the lines stay as they were.
        ui::warning(e.message());
        return;
    }
    qryStkChkB.refresh();
    ui::information(QString::fromUtf16(kProcedureDone));
}

}  // namespace torva::materials
