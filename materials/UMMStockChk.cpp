/*
 * Keeps a plant's monthly silo counts in two linked datasets, the count documents and the lines of
 * the current one. Querying a month opens both. On request a stored procedure fills the lines with
 * book quantities, after which the user types in what was counted. Typing and posting run the same
 * calculation, so the adjustment on screen is the one that gets stored. The document has to be
 * saved before its lines can be filled or posted, and a posted line refreshes the stock of its
 * silo.
 */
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
#include "materials/materialspub.h"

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
// A null adjustment counts as zero here, so silos whose lines are uncounted or matched the book
// are left out.
constexpr char16_t kAdjustedSilosSql[] =
    uR"(select distinct stkid from MM_StkChkB where Chkid = :key and coalesce(adqty, 0) <> 0)";
constexpr char16_t kDeleteLinesSql[] = uR"(delete from MM_StkChkB where Chkid = :key)";
constexpr char16_t kStoredCountSql[] = uR"(select count(*) from MM_StkChkH where Chkid = :key)";

constexpr MonthDocSpec kMonthDoc{u"盘点年月", u"盘点单号",   u"Chkid",       u"盘点年月",
                                 u"ChkYYMM",  u"盘点日期",   u"Chkdate",     u"盘点类型",
                                 u"chktype",  u"例行盘点",   u"临时盘点",    u"取账面值",
                                 kLinesSql,   u"navStkChkB", u"gdtvStkChkB", kSaveCountFirst};
constexpr StockDocSpec kSpec{u"Chkid",        u"factid",         u"ChkYYMM",
                             kStoredCountSql, kAdjustedSilosSql, kDeleteLinesSql};

}  // namespace

TfrmMMStockChk::TfrmMMStockChk(QWidget* parent)
    : TfrmMMStockDoc(parent, kSpec), qryStkChkB(this), qryEmployee(this) {
    setObjectName(QStringLiteral("frmMMStockChk"));
    setWindowTitle(QStringLiteral("盘点作业"));

    // This has to come first: the column setup and the signal connections below use the grid and
    // the button it returns.
    const MonthDocument made = addMonthDocument(kMonthDoc, qryStkChkB);
    dtpMonth = made.month;
    dbedtChkid = made.key;
    dbedtChkYYMM = made.yymm;
    dbdtChkdate = made.date;
    dbcbChktype = made.kind;
    dblcbEmpid = made.empid;
    dbedtMemo = made.memo;
    btn2 = made.run;
    navStkChkB = made.navigator;
    gdtvStkChkB = made.grid;

    gdtv->addColumns({{u"盘点单号", u"Chkid", 110},
                      {u"盘点年月", u"ChkYYMM", 70},
                      {u"盘点日期", u"Chkdate", 120},
                      {u"盘点类型", u"chktype", 80},
                      {u"制单人", u"empid", 70},
                      {u"备注", u"memo", 150}});
    gdtv->column(gdtv->columnOfField(QStringLiteral("Chkdate"))).displayFormat =
        QStringLiteral("yyyy-MM-dd hh:mm");
    gdtv->applyColumns();

    gdtvStkChkB->addColumns({{u"库别代号", u"stkid", 70},
                             {u"材料编号", u"matid", 70},
                             {u"材料名称", u"matName", 110},
                             {u"材料规格", u"matSpec", 100},
                             {u"账面值", u"accountqty", 80},
                             {u"盘点值", u"Chkqty", 80},
                             {u"调整值", u"adqty", 80},
                             {u"单位", u"unit", 50},
                             {u"盘点人", u"chkempid", 70}});
    // The count and the person who counted are the two things a user enters. The adjustment is
    // calculated, so typing into it would break its tie to the count.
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

    setLines(qryStkChkB);
    // The guard comes first, so a refused line is neither recalculated nor stamped. Calculating
    // again here keeps the adjustment right when a post was not preceded by the rowChanged handler
    // below.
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
    // Remembers the count as it stands when editing starts, which gives the rowChanged handler a
    // value to compare with.
    connect(&qryStkChkB, &db::Dataset::stateChanged, this, [this] {
        seenChkqty_ = qryStkChkB.editing() ? qryStkChkB.value(QStringLiteral("Chkqty")) : QVariant();
    });
    connect(&qryStkChkB, &db::Dataset::rowChanged, this, [this] {
        // calc() writes to the same dataset, so its own change could lead back into this handler;
        // changing_ stops that. Changes to other fields end at the comparison with seenChkqty_.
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
    if (!openMonth(kCountsSql, qryStkChkB))
        return;
    // The employees are loaded on the first successful query and reused by later ones.
    if (!qryEmployee.active()) {
        dm().OpenBizQuery(QString::fromUtf16(kEmployeesSql), qryEmployee,
                          {{QStringLiteral("deptid"), dm().DeptID}});
        ui::showLookupItems(qryEmployee, dblcbEmpid, gdtv, QStringLiteral("empid"));
        ui::showLookupItems(qryEmployee, nullptr, gdtvStkChkB, QStringLiteral("chkempid"));
    }
    SetBrowseButtons();
}

void TfrmMMStockChk::spdAddClick() {
    const QDateTime now = QDateTime::currentDateTime();
    // The document is dated now, but its month comes from the picker: with March picked in April,
    // Chkdate falls in April while ChkYYMM ends in 03. An empty picker means the current month.
    const QDateTime month = dtpMonth->isEmpty() ? now : dtpMonth->value();
    addDocument(now, {{"factid", dm().FactID},
                      {"Chkdate", now},
                      {"empid", dm().UserID},
                      {"chktype", QStringLiteral("例行盘点")},
                      {"ChkYYMM", month.toString(QStringLiteral("yyyyMM"))}});
}

// Throws instead of returning a result, so a caller goes on only if the line may be saved. A
// header still being inserted is refused because its lines would belong to a document that is not
// stored yet.
void TfrmMMStockChk::guardLine() {
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.state() == db::Dataset::State::Insert)
        throw db::RefusedError(QString::fromUtf16(kSaveCountFirst));
    // The check goes by stored_ and not by the fields of qryMain, which may hold unsaved edits of
    // the month.
    if (monthClosed(stored_.value(QStringLiteral("factid")).toString(),
                    monthDate(stored_.value(QStringLiteral("ChkYYMM")))))
        throw db::RefusedError(QString::fromUtf16(kMonthClosed));
}

// The adjustment follows the counted value: counted − book, empty while nothing is counted.
void TfrmMMStockChk::calc() {
    if (!qryStkChkB.editing())
        return;
    const QVariant counted = qryStkChkB.value(QStringLiteral("Chkqty"));
    // Without this case an empty count would convert to 0, and a book quantity of 12.5 would get
    // an adjustment of -12.5.
    if (blank(counted)) {
        qryStkChkB.setValue(QStringLiteral("adqty"), QVariant());
        return;
    }
    const double ad = counted.toDouble() - qryStkChkB.value(QStringLiteral("accountqty")).toDouble();
    // Rounding to three decimals removes binary remainders: 10.1 counted against 9.8 on the books
    // comes out slightly below 0.3 and is stored as 0.3.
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
    // The procedure is given just the document number and the plant, so the header must already be
    // in the database.
    if (qryMain.state() == db::Dataset::State::Insert) {
        ui::warning(QString::fromUtf16(kSaveCountFirst));
        return;
    }
    // The count is taken from the database, not from the grid. With no lines there is nothing to
    // overwrite and the question is skipped.
    if (dm().dbcon.scalar(QString::fromUtf16(kLineCountSql), {{QStringLiteral("chkid"), chkid}}).toInt() >
            0 &&
        ui::question(QString::fromUtf16(kRetakeBookValues), ui::mbYes | ui::mbNo, QStringLiteral("信息")) !=
            ui::mbYes)
        return;
    // An open line edit is dropped, since the procedure is about to remake the lines it belongs
    // to.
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
    // The procedure writes directly to the database, so the grid shows its result only after a
    // refresh.
    qryStkChkB.refresh();
    ui::information(QString::fromUtf16(kProcedureDone));
}

}  // namespace torva::materials
