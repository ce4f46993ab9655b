#include "materials/UMMmatCalc.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/dbform.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/grid.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torva::materials {

namespace {

constexpr char16_t kCalcsSql[] =
    uR"(select * from MM_Calc where Calcyymm = :yymm order by CalcDate desc, Calcid desc)";
constexpr char16_t kLinesSql[] = uR"(select * from MM_Calcb where calcid = :Calcid order by matid)";
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and deptid = :deptid
order by empid)";
constexpr char16_t kLineCountSql[] = uR"(select count(*) from MM_Calcb where calcid = :calcid)";
constexpr char16_t kDeleteLinesSql[] = uR"(delete from MM_Calcb where calcid = :key)";
constexpr char16_t kStoredCalcSql[] = uR"(select count(*) from MM_Calc where Calcid = :key)";
constexpr char16_t kLaterRoutineSql[] =
    uR"(select count(*) from MM_Calc where factid = :factid and calcyymm > :yymm and coalesce(CalcType, '') <> '临时结算'
  and calcdone is not null)";

// Not a stock document itself, but kept by the same closed-month rule and deleted with its lines.
constexpr StockDocSpec kSpec{u"Calcid", u"factid", u"CalcYYMM", kStoredCalcSql, nullptr, kDeleteLinesSql};

}  // namespace

TfrmMMmatCalc::TfrmMMmatCalc(QWidget* parent)
    : TfrmMMStockDoc(parent, kSpec), qryCalcb(this), qryEmployee(this) {
    setObjectName(QStringLiteral("frmMMmatCalc"));
    setWindowTitle(QStringLiteral("原材费用结算作业"));

    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    dtpMonth = new ui::DateEdit(pnlQry);
    dtpMonth->setObjectName(QStringLiteral("dtpMonth"));
    dtpMonth->setDisplayFormat(QStringLiteral("yyyyMM"));
    query->insertWidget(0, new QLabel(QStringLiteral("结算年月"), pnlQry));
    query->insertWidget(1, dtpMonth);

    gdtv->addColumns({{u"结算单号", u"Calcid", 110},
                      {u"结算年月", u"CalcYYMM", 70},
                      {u"结算日期", u"Calcdate", 120},
                      {u"结算厂别", u"factid", 60},
                      {u"结算类型", u"CalcType", 80},
                      {u"制单人", u"empid", 70},
                      {u"备注", u"memo", 150}});
    gdtv->column(gdtv->columnOfField(QStringLiteral("Calcdate"))).displayFormat =
        QStringLiteral("yyyy-MM-dd hh:mm");
    gdtv->applyColumns();

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    ui::EditorGrid block = editorBlock(editors, dsMain);
    dbedtCalcid = block.add<ui::DbEdit>(0, 0, QStringLiteral("结算单号"), QStringLiteral("Calcid"));
    dbedtCalcYYMM = block.add<ui::DbEdit>(0, 1, QStringLiteral("结算年月"), QStringLiteral("CalcYYMM"));
    dbdtCalcdate = block.add<ui::DbDateEdit>(1, 0, QStringLiteral("结算日期"), QStringLiteral("Calcdate"));
    dbdtCalcdate->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    dbcbCalcType = block.add<ui::DbComboBox>(1, 1, QStringLiteral("结算类型"), QStringLiteral("CalcType"));
    dbcbCalcType->addItems({QStringLiteral("例行结算"), QStringLiteral("临时结算")});
    dblcbEmpid = block.add<ui::DbLookupCombo>(2, 0, QStringLiteral("制单人"), QStringLiteral("empid"));
    dbedtMemo = block.add<ui::DbEdit>(3, 0, QStringLiteral("备注"), QStringLiteral("memo"), false, 2);
    for (ui::DbEdit* shown : {dbedtCalcid, dbedtCalcYYMM}) shown->keepReadOnly = true;
    panel->addWidget(editors);

    btn2 = new QPushButton(QStringLiteral("结算"), pnlMain);
    btn2->setObjectName(QStringLiteral("btn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn2);
    buttons->addStretch(1);
    panel->addLayout(buttons);

    navCalcb = new ui::DbNavigator(pnlMain);
    navCalcb->setObjectName(QStringLiteral("navCalcb"));
    navCalcb->setVisibleButtons(ui::DbNavigator::Edit | ui::DbNavigator::Post | ui::DbNavigator::Cancel);
    navCalcb->setDataset(&qryCalcb);
    panel->addWidget(navCalcb);

    auto* grid = new ui::Grid(pnlMain);
    gdtvCalcb = grid->view();
    gdtvCalcb->setObjectName(QStringLiteral("gdtvCalcb"));
    gdtvCalcb->setDataset(&qryCalcb);
    gdtvCalcb->setFooterVisible(true);
    gdtvCalcb->addColumns({{u"原料代号", u"matid", 70},
                           {u"原料名称", u"matname", 100},
                           {u"原料规格", u"matspec", 90},
                           {u"期初数量", u"lastQty", 80},
                           {u"期初单价", u"lastPrice", 80},
                           {u"期初金额", u"lastCost", 90},
                           {u"进料数量", u"inQty", 80},
                           {u"进料单价", u"inPrice", 80},
                           {u"进料金额", u"inCost", 90},
                           {u"耗用数量", u"useQty", 80},
                           {u"耗用单价", u"usePrice", 80},
                           {u"耗用金额", u"useCost", 90},
                           {u"结存数量", u"nowQty", 80},
                           {u"结存单价", u"nowPrice", 80},
                           {u"结存金额", u"nowCost", 90}});
    // The figures may be corrected; which material a line is stays the run's.
    for (int c = 0; c < gdtvCalcb->columnCount(); ++c) {
        ui::GridColumn& column = gdtvCalcb->column(c);
        column.readOnly = c < 3;
        if (c >= 3) {
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
            if (column.fieldName.endsWith(QLatin1String("Cost")) ||
                column.fieldName.endsWith(QLatin1String("Qty")))
                column.summary = ui::SummaryKind::Sum;
        }
    }
    gdtvCalcb->applyColumns();
    gdtvCalcb->setAutoEdit(true);
    panel->addWidget(grid, 1);

    setLines(qryCalcb, false);
    qryCalcb.setConnection(&dm().dbcon);
    qryCalcb.setSQL(QString::fromUtf16(kLinesSql));
    qryCalcb.setMaster(&qryMain, {{QStringLiteral("Calcid"), QStringLiteral("Calcid")}});
    qryCalcb.beforeInsert.add(
        [](db::Dataset&) { throw db::RefusedError(QString::fromUtf16(kSaveCalcFirst)); });
    qryCalcb.beforeDelete.add(
        [](db::Dataset&) { throw db::RefusedError(QString::fromUtf16(kSaveCalcFirst)); });
    qryCalcb.beforeEdit.add([this](db::Dataset&) {
        if (monthClosed(stored_.value(QStringLiteral("factid")).toString(),
                        monthDate(stored_.value(QStringLiteral("CalcYYMM")))))
            throw db::RefusedError(QString::fromUtf16(kMonthClosed));
    });

    connect(btn2, &QPushButton::clicked, this, [this] { forms::runHandler([this] { btn2Click(); }); });
}

void TfrmMMmatCalc::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    dtpMonth->setValue(QDateTime::currentDateTime());
}

void TfrmMMmatCalc::spdQueryClick() {
    if (dtpMonth->isEmpty())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kCalcsSql), qryMain,
                      {{QStringLiteral("yymm"), dtpMonth->value().toString(QStringLiteral("yyyyMM"))}});
    if (!qryMain.active())
        return;
    if (!qryCalcb.active())
        qryCalcb.open();
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
        ui::showLookupItems(qryEmployee, dblcbEmpid, gdtv, QStringLiteral("empid"));
    }
    SetBrowseButtons();
}

void TfrmMMmatCalc::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime month = dtpMonth->isEmpty() ? now : dtpMonth->value();
    qryMain.setValue(QStringLiteral("factid"), dm().FactID);
    qryMain.setValue(QStringLiteral("Calcdate"), now);
    qryMain.setValue(QStringLiteral("empid"), dm().UserID);
    qryMain.setValue(QStringLiteral("CalcType"), QStringLiteral("例行结算"));
    qryMain.setValue(QStringLiteral("CalcYYMM"), month.toString(QStringLiteral("yyyyMM")));
    qryMain.setValue(QStringLiteral("Calcid"), dm().NewBillNo(windowTitle().trimmed(), dm().FactID, now));
}

bool TfrmMMmatCalc::refusedByClosedMonth() {
    if (qryMain.state() == db::Dataset::State::Insert) {
        if (monthClosed(qryMain.value(QStringLiteral("factid")).toString(),
                        monthDate(qryMain.value(QStringLiteral("CalcYYMM"))))) {
            ui::warning(QString::fromUtf16(kMonthClosed));
            return true;
        }
        return false;
    }
    const QString factid = stored_.value(QStringLiteral("factid")).toString().trimmed();
    const QVariant yymm = stored_.value(QStringLiteral("CalcYYMM"));
    if (monthClosed(factid, monthDate(yymm))) {
        ui::warning(QString::fromUtf16(kMonthClosed));
        return true;
    }
    if (stored_.value(QStringLiteral("CalcType")).toString().trimmed() != QLatin1String("临时结算") &&
        dm().dbcon
                .scalar(
                    QString::fromUtf16(kLaterRoutineSql),
                    {{QStringLiteral("factid"), factid}, {QStringLiteral("yymm"), yymm.toString().trimmed()}})
                .toInt() > 0) {
        ui::warning(QString::fromUtf16(kLaterMonthSettled));
        return true;
    }
    return false;
}

void TfrmMMmatCalc::btn2Click() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    const QString calcid = qryMain.value(QStringLiteral("Calcid")).toString().trimmed();
    const QString factid = qryMain.value(QStringLiteral("factid")).toString().trimmed();
    const QString yymm = qryMain.value(QStringLiteral("CalcYYMM")).toString().trimmed();
    if (calcid.isEmpty() || factid.isEmpty() || yymm.isEmpty()) {
        ui::warning(QString::fromUtf16(kCalcKeysMissing));
        return;
    }
    if (qryMain.state() == db::Dataset::State::Insert) {
        ui::warning(QString::fromUtf16(kSaveCalcFirst));
        return;
    }
    if (dm().dbcon.scalar(QString::fromUtf16(kLineCountSql), {{QStringLiteral("calcid"), calcid}}).toInt() >
            0 &&
        ui::showMessage(ui::MsgKind::Information, QStringLiteral("信息"), QString::fromUtf16(kRecalc),
                        ui::mbOK | ui::mbCancel) != ui::mbOK)
        return;
    if (qryCalcb.editing())
        qryCalcb.cancel();  // the run makes every line anew
    try {
        db::StoredProc proc(dm().dbcon, QStringLiteral("MM_MonthCalc"));
        proc.addParam(QStringLiteral("@Calcid"), db::ParamType::Text, 20, db::ParamDir::Input, calcid);
        proc.addParam(QStringLiteral("@yyyymm"), db::ParamType::Text, 6, db::ParamDir::Input, yymm);
        proc.addParam(QStringLiteral("@factid"), db::ParamType::Text, 2, db::ParamDir::Input, factid);
        proc.execute();
    } catch (const db::DbError& e) {
        // A refused run says why instead of nothing; the lines stay as they were.
        qryCalcb.refresh();
        ui::warning(e.message());
        return;
    }
    qryCalcb.refresh();
    ui::information(QString::fromUtf16(kCalcDone));
}

}  // namespace torva::materials
