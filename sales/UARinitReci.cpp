/*
 * Keeps the opening receivables of contracts in sd_ordAmt, one row per contract, and passes each
 * change on to the procedure AR_OrdInit2Cust. A new row starts in spdAddClick, gets its contract
 * through btnOrdidClick and is written by spdSaveClick. Saving and deleting run the row change and
 * the procedure in one transaction on the same connection, so neither stays without the other.
 * hasOpening guards against a second row both when the contract is picked and when the row is
 * saved.
 */
#include "sales/UARinitReci.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// Ends in the where clause so that the month condition and the order can be appended as they are;
// both begin with a space for that reason. The left join keeps an opening whose contract is not
// found, with RateofReci then null.
constexpr char16_t kOpeningsSql[] =
    uR"(select a.ordid, a.yyyymm, a.custid, a.custName, a.engName, a.saleQty, a.saleamt, a.recamt, a.leftamt,
  a.compid, a.updid, a.updtime, o.payPercent as RateofReci
from sd_ordAmt a left join SD_Ordh o on o.ordid = a.ordid
where a.compid = :compid)";
constexpr char16_t kMonthCondition[] = uR"( and a.yyyymm = :yyyymm)";
constexpr char16_t kOpeningsOrder[] = uR"( order by a.yyyymm, a.ordid)";
constexpr char16_t kContractsSql[] =
    uR"(select ordid,EngName,custid,custname from SD_Ordh where closed='0' and ordchk='Y')";
// Looks at the contract alone, not at the month: an opening for 202401 also rules out one for
// 202402.
constexpr char16_t kOpeningOfContractSql[] = uR"(select count(*) from sd_ordAmt where ordid = :ordid)";
constexpr char16_t kDuplicate[] = u"已经有该合同存在，不能再做期初作业";

}  // namespace

TfrmARinitReci::TfrmARinitReci(QWidget* parent) : forms::TfrmBaseGrid(parent) {
    setObjectName(QStringLiteral("frmARinitReci"));
    setWindowTitle(QStringLiteral("应收款期初作业"));

    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    edtQryYyyymm = new QLineEdit(pnlQry);
    edtQryYyyymm->setObjectName(QStringLiteral("edtQryYyyymm"));
    edtQryYyyymm->setMaxLength(6);
    edtQryYyyymm->setMaximumWidth(90);
    edtQryYyyymm->setToolTip(QStringLiteral("输入格式：年(YYYY)+月(MM)"));
    query->insertWidget(0, new QLabel(QStringLiteral("年月"), pnlQry));
    query->insertWidget(1, edtQryYyyymm);

    const std::tuple<const char16_t*, const char16_t*, int> columns[] = {
        {u"合同编号", u"ordid", 90},     {u"年月", u"yyyymm", 70},       {u"客户编号", u"custid", 80},
        {u"客户名称", u"custName", 160}, {u"工程名称", u"engName", 160}, {u"销售方量", u"saleQty", 80},
        {u"应收账款", u"saleamt", 100},  {u"已收账款", u"recamt", 100},  {u"剩余应收", u"leftamt", 100},
        {u"可收比例", u"RateofReci", 70}};
    // The amounts are recognised by the ending "amt", which covers saleamt, recamt and leftamt;
    // saleQty has to be named separately. These get two decimals and a sum, while RateofReci falls
    // through and stays plain. A new field ending in "amt" would be summed as well.
    for (const auto& [caption, field, width] : columns) {
        ui::GridColumn& c = gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width);
        if (c.fieldName == QStringLiteral("yyyymm"))
            c.displayFormat = QStringLiteral("yyyy/MM");
        else if (c.fieldName.endsWith(QStringLiteral("amt")) || c.fieldName == QStringLiteral("saleQty")) {
            c.displayFormat = QStringLiteral("#,##0.00");
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.summary = ui::SummaryKind::Sum;
        }
    }

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* editors = new QWidget(pnlMain);
    auto* grid = new QGridLayout(editors);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 2);
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dbedtOrdid = block.addWithButton<ui::DbEdit>(0, 0, QStringLiteral("合同编号"), QStringLiteral("ordid"),
                                                 true, btnOrdid, QStringLiteral("btnOrdid"));
    dbedtYyyymm = block.add<ui::DbEdit>(0, 1, QStringLiteral("年月"), QStringLiteral("yyyymm"), true);
    dbedtCustid = block.add<ui::DbEdit>(1, 0, QStringLiteral("客户编号"), QStringLiteral("custid"));
    dbedtCustName = block.add<ui::DbEdit>(1, 1, QStringLiteral("客户名称"), QStringLiteral("custName"));
    dbedtEngName =
        block.add<ui::DbEdit>(2, 0, QStringLiteral("工程名称"), QStringLiteral("engName"), false, 2);
    dbedtSaleQty = block.add<ui::DbEdit>(3, 0, QStringLiteral("销售方量"), QStringLiteral("saleQty"));
    dbedtSaleamt = block.add<ui::DbEdit>(3, 1, QStringLiteral("应收账款"), QStringLiteral("saleamt"));
    dbedtRecamt = block.add<ui::DbEdit>(4, 0, QStringLiteral("已收账款"), QStringLiteral("recamt"));
    dbedtLeftamt = block.add<ui::DbEdit>(4, 1, QStringLiteral("剩余应收"), QStringLiteral("leftamt"));
    dbedtYyyymm->setMaxLength(6);
    // The contract and what comes with it are picked, never typed.
    for (ui::DbEdit* e : {dbedtOrdid, dbedtCustid, dbedtCustName, dbedtEngName, dbedtLeftamt})
        e->keepReadOnly = true;
    panel->addWidget(editors);
    panel->addStretch(1);

    // The rows come from a join, so the dataset is told which table a post writes to and that
    // ordid finds the row. That key relies on there being one opening per contract.
    qryMain.setUpdateTable(QStringLiteral("sd_ordAmt"), {QStringLiteral("ordid")});
    connect(btnOrdid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnOrdidClick(); }); });
}

// With a month typed, that month's rows; otherwise all rows; the login company's either way.
void TfrmARinitReci::spdQueryClick() {
    QString sql = QString::fromUtf16(kOpeningsSql);
    db::Params params{{QStringLiteral("compid"), dm().CompID}};
    const QString month = edtQryYyyymm->text().trimmed();
    // The text is trimmed first, so blanks alone count as no month. A typed month such as 202403
    // travels as a parameter and is not pasted into the statement.
    if (!month.isEmpty()) {
        sql += QString::fromUtf16(kMonthCondition);
        params.set(QStringLiteral("yyyymm"), month);
    }
    sql += QString::fromUtf16(kOpeningsOrder);
    dm().OpenBizQuery(sql, qryMain, params);
    if (qryMain.active())
        SetBrowseButtons();
    dsMain.setAutoEdit(false);
    dm().ReadColWidths(*gdtv, windowTitle());
}

void TfrmARinitReci::spdAddClick() {
    forms::TfrmBaseGrid::spdAddClick();
    // The base may leave the dataset out of insert state; the month must not be set then. A new
    // row starts with the current month, in March 2024 as 202403.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("yyyymm"), QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    Operation = QStringLiteral("add");
}

void TfrmARinitReci::spdEditClick() {
    forms::TfrmBaseGrid::spdEditClick();
    if (qryMain.state() == db::Dataset::State::Edit)
        Operation = QStringLiteral("edt");
}

// Asks the database and not the loaded list, which may be narrowed to one month or one company.
bool TfrmARinitReci::hasOpening(const QString& ordid) {
    return dm().dbcon.scalar(QString::fromUtf16(kOpeningOfContractSql), {{QStringLiteral("ordid"), ordid}})
               .toInt() > 0;
}

// A contract with an opening row already: the warning, and the new row is dropped. An edited row
// keeps its contract, so it is never its own duplicate.
void TfrmARinitReci::refuseDuplicate() {
    ui::warning(QString::fromUtf16(kDuplicate));
    forms::TfrmBaseGrid::spdCancelClick();
}

void TfrmARinitReci::btnOrdidClick() {
    // The contract can be picked for a new row only, since ordid is the key by which an existing
    // row is updated.
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    // Remembered so that leaving the lookup without a change, or picking the same contract again,
    // does not count as a new choice.
    const QString before = text(qryMain, "ordid");
    core::Tdm& d = dm();
    d.LookupSQL = QString::fromUtf16(kContractsSql);
    // The lookup settings live on the shared data module, so parameters left by another lookup are
    // cleared.
    d.LookupParams = {};
    // Target and source fields pair up by position: engName takes EngName, custName takes
    // custname. Keep these lists and the captions in the same order and of the same length.
    d.LookupTargetFields = QStringLiteral("ordid;engName;custid;custName");
    d.LookupSourceFields = QStringLiteral("ordid;EngName;custid;custname");
    d.LookupCaptions = QStringLiteral("合同编号;工程名称;客户编号;客户名称");
    d.LookupSearchField = QStringLiteral("EngName");
    d.LookupTitle = QStringLiteral("工程名称");
    d.ShowLookup(qryMain);
    const QString ordid = text(qryMain, "ordid");
    if (!ordid.isEmpty() && ordid != before && hasOpening(ordid))
        refuseDuplicate();
}

// Hands the six values of a row to the procedure, with flag "add", "edt" or "del" for what
// happened to it. It opens no transaction and catches nothing: the caller must hold the
// transaction, and a DbError goes up to the caller's handler.
void TfrmARinitReci::carryToCustomer(const db::Params& row, const QString& flag) {
    db::StoredProc proc(dm().dbcon, QStringLiteral("AR_OrdInit2Cust"));
    // A name absent from the row yields a null value instead of an error, so the names here must
    // match those the callers put in.
    const auto value = [&row](const char* name) {
        const QVariant* v = row.find(QString::fromLatin1(name));
        return v ? *v : QVariant();
    };
    proc.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 12, db::ParamDir::Input, value("ordid"));
    proc.addParam(QStringLiteral("@yyyymm"), db::ParamType::Text, 6, db::ParamDir::Input, value("yyyymm"));
    proc.addParam(QStringLiteral("@custid"), db::ParamType::Text, 12, db::ParamDir::Input, value("custid"));
    proc.addParam(QStringLiteral("@saleqty"), db::ParamType::Number, 0, db::ParamDir::Input,
                  value("saleQty"));
    proc.addParam(QStringLiteral("@saleamt"), db::ParamType::Number, 0, db::ParamDir::Input,
                  value("saleamt"));
    proc.addParam(QStringLiteral("@recamt"), db::ParamType::Number, 0, db::ParamDir::Input, value("recamt"));
    proc.addParam(QStringLiteral("@flag"), db::ParamType::Text, 3, db::ParamDir::Input, flag);
    proc.execute();
}

// After a rolled-back save the list is read again and the row typed comes back in edit, so it can
// be mended or dropped.
void TfrmARinitReci::restoreAfterFailure(bool inserting,
                                         const std::vector<std::pair<QString, QVariant>>& values) {
    // The pending edit is cancelled before the refresh, and the values are written back after
    // append or edit, because a dataset takes field values only while it is being edited.
    if (qryMain.editing())
        qryMain.cancel();
    qryMain.refresh();
    if (inserting)
        qryMain.append();
    else
        qryMain.edit();
    for (const auto& [field, value] : values) qryMain.setValue(field, value);
    SetEditButtons();
    dsMain.setAutoEdit(true);
}

void TfrmARinitReci::spdSaveClick() {
    if (!qryMain.editing()) {
        forms::TfrmBaseGrid::spdSaveClick();
        return;
    }
    const QString refusal = CheckRequired();
    if (!refusal.isEmpty()) {
        ui::warning(refusal);
        return;
    }
    const bool inserting = qryMain.state() == db::Dataset::State::Insert;
    // Checked again although the pick was checked already: another user may have saved an opening
    // for this contract in the meantime.
    if (inserting && hasOpening(text(qryMain, "ordid"))) {
        refuseDuplicate();
        return;
    }
    // The remainder is derived here because its editor is read-only: 1000 due and 300 received
    // leave 700. An empty amount counts as 0. It is set before the values are copied below, so the
    // copy includes it.
    qryMain.setValue(QStringLiteral("leftamt"), qryMain.value(QStringLiteral("saleamt")).toDouble() -
                                                    qryMain.value(QStringLiteral("recamt")).toDouble());
    // Copied before the post, since cancelling and refreshing after a failure discard what was
    // typed.
    std::vector<std::pair<QString, QVariant>> typed;
    for (int i = 0; i < qryMain.fieldCount(); ++i) {
        const QString name = qryMain.fieldDefs()[size_t(i)].name;
        typed.emplace_back(name, qryMain.value(name));
    }
    db::Params row;
    for (const char* f : {"ordid", "yyyymm", "custid", "saleQty", "saleamt", "recamt"})
        row.set(QString::fromLatin1(f), qryMain.value(QString::fromLatin1(f)));
    try {
        // Declared inside the try block, so an exception ends the transaction before the handler
        // runs. The refresh in restoreAfterFailure therefore reads the table without the failed
        // change.
        db::Transaction transaction(dm().dbcon);
        qryMain.post();
        // Uses the state noted before the post, as the dataset is no longer inserting or editing
        // by now.
        carryToCustomer(row, inserting ? QStringLiteral("add") : QStringLiteral("edt"));
        transaction.commit();
    } catch (const db::DbError& e) {
        restoreAfterFailure(inserting, typed);
        ui::warning(QStringLiteral("产生异常:") + e.message());
        return;
    }
    ui::information(QStringLiteral("保存成功！"));
    SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

void TfrmARinitReci::spdDeleteClick() {
    // With no row to delete, or one still being edited, the base handles the click alone and the
    // procedure is not called.
    if (!qryMain.active() || qryMain.isEmpty() || qryMain.editing()) {
        forms::TfrmBaseGrid::spdDeleteClick();
        return;
    }
    // Read while the row still exists; after the delete the current row is another one or none.
    db::Params row;
    for (const char* f : {"ordid", "yyyymm", "custid", "saleQty", "saleamt", "recamt"})
        row.set(QString::fromLatin1(f), qryMain.value(QString::fromLatin1(f)));
    const int before = qryMain.recordCount();
    try {
        db::Transaction transaction(dm().dbcon);
        forms::TfrmBaseGrid::spdDeleteClick();
        // A count that has not dropped, say 5 before and 5 after, means the base deleted nothing,
        // so there is nothing to pass on.
        if (qryMain.recordCount() < before)
            carryToCustomer(row, QStringLiteral("del"));
        transaction.commit();
    } catch (const db::DbError& e) {
        // Brings back the row that the dataset had already dropped when the delete was undone in
        // the database.
        qryMain.refresh();
        ui::warning(QStringLiteral("产生异常:") + e.message());
    }
}

}  // namespace torva::sales
