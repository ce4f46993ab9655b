/*
 * Keeps the monthly settlements of raw materials: heads from MM_Calc in qryMain, and one
 * document's figures per material from MM_Calcb in qryCalcb. A document is added and saved first,
 * then btn2Click has MM_MonthCalc produce its lines, whose figures can be corrected afterwards.
 * kMonthDoc and kSpec describe the document to the shared helpers that build the controls and
 * handle the common steps. Closed months are checked in two places: refusedByClosedMonth for the
 * document and the beforeEdit handler for its lines, both using stored_ for a saved document.
 */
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
// Offers only active employees of one department; spdQueryClick binds the login user's.
constexpr char16_t kEmployeesSql[] =
    uR"(select empid, empname, deptid, compid from HR_employee where onoff = '1' and deptid = :deptid
order by empid)";
constexpr char16_t kLineCountSql[] = uR"(select count(*) from MM_Calcb where calcid = :calcid)";
constexpr char16_t kDeleteLinesSql[] = uR"(delete from MM_Calcb where calcid = :key)";
constexpr char16_t kStoredCalcSql[] = uR"(select count(*) from MM_Calc where Calcid = :key)";
// Counts the plant's finished settlements of later months, leaving out the temporary ones; an
// empty type counts as not temporary. Months are compared as yyyyMM text, which sorts in calendar
// order: '202401' is greater than '202312'.
constexpr char16_t kLaterRoutineSql[] =
    uR"(select count(*) from MM_Calc where factid = :factid and calcyymm > :yymm and coalesce(CalcType, '') <> '临时结算'
  and calcdone is not null)";

// Not a stock document itself, but kept by the same closed-month rule and deleted with its lines.
constexpr MonthDocSpec kMonthDoc{u"结算年月", u"结算单号", u"Calcid",    u"结算年月",
                                 u"CalcYYMM", u"结算日期", u"Calcdate",  u"结算类型",
                                 u"CalcType", u"例行结算", u"临时结算",  u"结算",
                                 kLinesSql,   u"navCalcb", u"gdtvCalcb", kSaveCalcFirst};
constexpr StockDocSpec kSpec{u"Calcid", u"factid", u"CalcYYMM", kStoredCalcSql, nullptr, kDeleteLinesSql};

}  // namespace

TfrmMMmatCalc::TfrmMMmatCalc(QWidget* parent)
    : TfrmMMStockDoc(parent, kSpec), qryCalcb(this), qryEmployee(this) {
    setObjectName(QStringLiteral("frmMMmatCalc"));
    setWindowTitle(QStringLiteral("原材费用结算作业"));

    // The helper creates the controls; the form keeps pointers to them under its own names for the
    // methods below.
    const MonthDocument made = addMonthDocument(kMonthDoc, qryCalcb);
    dtpMonth = made.month;
    dbedtCalcid = made.key;
    dbedtCalcYYMM = made.yymm;
    dbdtCalcdate = made.date;
    dbcbCalcType = made.kind;
    dblcbEmpid = made.empid;
    dbedtMemo = made.memo;
    btn2 = made.run;
    navCalcb = made.navigator;
    gdtvCalcb = made.grid;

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
        // The first three columns, matid, matname and matspec, identify the material; this index
        // and the one below depend on that order.
        column.readOnly = c < 3;
        if (c >= 3) {
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
            // Quantities and amounts get a footer total, unit prices do not, as adding them up
            // means nothing: lastQty and lastCost are summed, lastPrice is not. The match is
            // case-sensitive, so a new column must end in exactly Qty or Cost to be totalled.
            if (column.fieldName.endsWith(QLatin1String("Cost")) ||
                column.fieldName.endsWith(QLatin1String("Qty")))
                column.summary = ui::SummaryKind::Sum;
        }
    }
    gdtvCalcb->applyColumns();

    setLines(qryCalcb, false);
    // The line grid can start an edit by itself, so the closed month is checked here too. Throwing
    // before the edit begins leaves the line unchanged.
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
    // When openMonth reports false, neither the employee list nor the buttons are touched.
    if (!openMonth(kCalcsSql, qryCalcb))
        return;
    // Loaded on the first query only; the same list then serves the head's combo box and the empid
    // column of the grid.
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
        ui::showLookupItems(qryEmployee, dblcbEmpid, gdtv, QStringLiteral("empid"));
    }
    SetBrowseButtons();
}

void TfrmMMmatCalc::spdAddClick() {
    const QDateTime now = QDateTime::currentDateTime();
    // The new document takes the month chosen for the query, or the current one if that is empty:
    // March 2024 gives '202403'. Calcdate is still the present moment, even when an earlier month
    // is settled.
    const QDateTime month = dtpMonth->isEmpty() ? now : dtpMonth->value();
    addDocument(now, {{"factid", dm().FactID},
                      {"Calcdate", now},
                      {"empid", dm().UserID},
                      {"CalcType", QStringLiteral("例行结算")},
                      {"CalcYYMM", month.toString(QStringLiteral("yyyyMM"))}});
}

// True means refused, with the warning already shown, so a caller only has to stop.
bool TfrmMMmatCalc::refusedByClosedMonth() {
    // A new document has no stored version yet, so its plant and month are taken from the row
    // being entered.
    if (qryMain.state() == db::Dataset::State::Insert) {
        if (monthClosed(qryMain.value(QStringLiteral("factid")).toString(),
                        monthDate(qryMain.value(QStringLiteral("CalcYYMM"))))) {
            ui::warning(QString::fromUtf16(kMonthClosed));
            return true;
        }
        return false;
    }
    // A saved document is judged by its stored plant and month, so a different month typed on
    // screen does not change the answer.
    const QString factid = stored_.value(QStringLiteral("factid")).toString().trimmed();
    const QVariant yymm = stored_.value(QStringLiteral("CalcYYMM"));
    if (monthClosed(factid, monthDate(yymm))) {
        ui::warning(QString::fromUtf16(kMonthClosed));
        return true;
    }
    // A routine settlement of 202402 is held once the same plant has a finished one for 202403. A
    // temporary settlement skips this test, and the && spares it the query.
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
    // These three values are the procedure's whole input, so none of them may be empty.
    if (calcid.isEmpty() || factid.isEmpty() || yymm.isEmpty()) {
        ui::warning(QString::fromUtf16(kCalcKeysMissing));
        return;
    }
    // The procedure is given the number of the document, not its contents, so the head has to be
    // saved before the run.
    if (qryMain.state() == db::Dataset::State::Insert) {
        ui::warning(QString::fromUtf16(kSaveCalcFirst));
        return;
    }
    // The question appears only if the document already has lines; a first run starts without one.
    // Any answer but OK returns before anything is changed.
    if (dm().dbcon.scalar(QString::fromUtf16(kLineCountSql), {{QStringLiteral("calcid"), calcid}}).toInt() >
            0 &&
        ui::showMessage(ui::MsgKind::Information, QStringLiteral("信息"), QString::fromUtf16(kRecalc),
                        ui::mbOK | ui::mbCancel) != ui::mbOK)
        return;
    if (qryCalcb.editing())
        qryCalcb.cancel();  // the run makes every line anew
    try {
        // The declared lengths are 20 for the number, 6 for the month as yyyyMM and 2 for the
        // plant.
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
    // The procedure writes the lines in the database, so they are read again before success is
    // reported.
    qryCalcb.refresh();
    ui::information(QString::fromUtf16(kCalcDone));
}

}  // namespace torva::materials
