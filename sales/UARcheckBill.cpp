/*
 * Lists the contracts with deliveries in a chosen period and turns the current one into a
 * statement for the report hooks. spdQueryClick fills qryMain; a double click runs fillStatement,
 * which loads qryVar, qryList and qryGroup from that row and the two dates. statementSource then
 * hands these datasets to preview, print or the designer. Preview and print do not fill anything
 * themselves, so they depend on an earlier double click.
 */
#include "sales/UARcheckBill.h"

#include "framework/core/Udm.h"
#include "framework/db/storedproc.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dateedit.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/salespub.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// The subquery only tests membership, so a contract with five sheets in the period still gives one
// row. The left joins keep contracts that have no matching employee or customer, and "between"
// includes both end days.
constexpr char16_t kContractsSql[] =
    uR"(select o.ordid, o.EngName as engname, e.empname, c.longname
from SD_Ordh o
left join hr_employee e on e.empid = o.empid
left join crm_customer c on c.custid = o.Custid
where o.compid = :compid
  and o.ordid in (select s.ordid from pd_shiph s
    where s.saletype = 'SH' and s.shipdate between :bdate and :edate)
order by o.ordid)";
constexpr char16_t kNeedDates[] = u"请选择对账起止日期！";
constexpr char16_t kTemplate[] = u"商品砼对账单";

// Wraps name and value pairs as a result set of one row. Column and value are pushed in the same
// pass, so their positions agree.
db::ResultSet oneRow(const std::vector<std::pair<QString, QString>>& columns) {
    db::ResultSet rs;
    db::Row row;
    for (const auto& [name, value] : columns) {
        rs.columns.push_back({name, db::FieldType::String, {}, {}});
        row.push_back(value);
    }
    rs.rows.push_back(row);
    return rs;
}

}  // namespace

TfrmARcheckBill::TfrmARcheckBill(QWidget* parent)
    : forms::TfrmBaseGrid(parent), qryVar(this), qryList(this), qryGroup(this) {
    setObjectName(QStringLiteral("frmARcheckBill"));
    setWindowTitle(QStringLiteral("商品砼对账单"));

    auto* query = static_cast<QHBoxLayout*>(pnlQry->layout());
    // Must come before the loop below, which puts dtpBegin and dtpEnd into the query row; both are
    // null until then.
    makeQueryDates(pnlQry, dtpBegin, dtpEnd);
    int at = 0;
    // The counter runs from 0 to 3, which places label, begin, label and end ahead of whatever the
    // base form already put in the row.
    for (QWidget* w :
         std::initializer_list<QWidget*>{new QLabel(QStringLiteral("对账日期"), pnlQry), dtpBegin,
                                         new QLabel(QStringLiteral("至"), pnlQry), dtpEnd})
        query->insertWidget(at++, w);

    gdtv->addColumns({{u"合同编号", u"ordid", 90},
                      {u"工程名称", u"engname", 200},
                      {u"业务员", u"empname", 80},
                      {u"客户名称", u"longname", 200}});
    gdtv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is all there is: no edit panel.
    pnlMain->hide();

    // The statement's template ships with the program in report/.
    cbbReport->addItem(QString::fromUtf16(kTemplate));

    for (db::Dataset* d : {&qryList, &qryGroup}) d->setReadOnly(true);
    connect(gdtv, &ui::GridTableView::cellDoubleClicked, this,
            [this] { forms::runHandler([this] { gdtvDblClick(); }); });
    connect(gdtv, &ui::GridTableView::keyPressed, this, [this](QKeyEvent* e) {
        // Ctrl+A arrives as character 1 where the platform makes one.
        const QChar key = !e->text().isEmpty() ? e->text().at(0)
                          : (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) ? QChar(1)
                                                                                              : QChar();
        // Starts as false, so a handler that ends early through an exception leaves the key
        // unaccepted.
        bool taken = false;
        forms::runHandler([&] { taken = gdtvKeyPress(key); });
        if (taken)
            e->accept();
    });
}

// Sets the period to today and the 30 days after it: opened on 1 March, it runs to 31 March.
void TfrmARcheckBill::FormShow() {
    forms::TfrmBaseGrid::FormShow();
    const QDate today = QDate::currentDate();
    dtpBegin->setValue(today.startOfDay());
    dtpEnd->setValue(today.addDays(30).startOfDay());
    // findText gives -1 when the template is not in the box. Inserting it then makes sure that the
    // selection below finds an entry.
    if (cbbReport->findText(QString::fromUtf16(kTemplate)) < 0)
        cbbReport->insertItem(0, QString::fromUtf16(kTemplate));
    cbbReport->setCurrentIndex(cbbReport->findText(QString::fromUtf16(kTemplate)));
}

void TfrmARcheckBill::spdQueryClick() {
    if (dtpBegin->isEmpty() || dtpEnd->isEmpty()) {
        ui::warning(QString::fromUtf16(kNeedDates));
        return;
    }
    const QString day = QStringLiteral("yyyyMMdd");
    // The dates go in as text without separators, 5 March 2024 as 20240305. A begin date after the
    // end date matches no sheet and so gives an empty list.
    dm().OpenBizQuery(QString::fromUtf16(kContractsSql), qryMain,
                      {{QStringLiteral("compid"), dm().CompID},
                       {QStringLiteral("bdate"), dtpBegin->date().toString(day)},
                       {QStringLiteral("edate"), dtpEnd->date().toString(day)}});
    qryMain.setReadOnly(true);
    if (qryMain.active())
        SetBrowseButtons();
    dsMain.setAutoEdit(false);
}

// Errors of the statement procedures are not shown: the statement then stays as it was.
bool TfrmARcheckBill::fillStatement() {
    // Without a current contract nothing is touched, and the datasets keep what they held.
    if (!qryMain.active() || qryMain.isEmpty())
        return false;
    const QString shown = QStringLiteral("yyyy/MM/dd");
    qryVar.openResult(oneRow({{QStringLiteral("username"), dm().UserName},
                              {QStringLiteral("factid"), dm().FactID},
                              {QStringLiteral("bdate"), dtpBegin->date().toString(shown)},
                              {QStringLiteral("edate"), dtpEnd->date().toString(shown)}}));
    const QString ordid = qryMain.value(QStringLiteral("ordid")).toString().trimmed();
    const std::pair<const char*, db::Dataset*> procs[] = {{"AR_ShipCheckList", &qryList},
                                                          {"AR_ShipCheckGroup", &qryGroup}};
    // Each procedure has its own try block, so a failure of the first does not keep the second
    // from running.
    for (const auto& [name, target] : procs) {
        try {
            db::StoredProc proc(dm().dbcon, QString::fromLatin1(name));
            proc.addParam(QStringLiteral("@bdate"), db::ParamType::Date, 0, db::ParamDir::Input,
                          dtpBegin->date().startOfDay());
            proc.addParam(QStringLiteral("@edate"), db::ParamType::Date, 0, db::ParamDir::Input,
                          dtpEnd->date().startOfDay());
            proc.addParam(QStringLiteral("@ordid"), db::ParamType::Text, 12, db::ParamDir::Input, ordid);
            proc.open();
            // A procedure that returns no result set opens its target with an empty one instead of
            // failing on a missing result.
            target->openResult(proc.results().empty() ? db::ResultSet{} : proc.takeResult());
        } catch (const db::DbError&) {
        }
    }
    // The sheets alone decide: totals that did not open do not hold the statement back.
    return qryList.active();
}

// Extends the base form's source, which brings the contracts, with three named datasets. The names
// are what a template can refer to, so renaming one here breaks templates that use it. The source
// holds addresses of this form's members, so the form must outlive its use.
forms::GridReportSource TfrmARcheckBill::statementSource() {
    forms::GridReportSource source = reportSource();
    source.datasets.emplace_back(QStringLiteral("RmdsVar"), &qryVar);
    source.datasets.emplace_back(QStringLiteral("RmdsList"), &qryList);
    source.datasets.emplace_back(QStringLiteral("RmdsGroup"), &qryGroup);
    return source;
}

void TfrmARcheckBill::gdtvDblClick() {
    // fillStatement stands first in the condition, so the statement is loaded even when no preview
    // hook is set.
    if (!fillStatement() || !forms::gridReporting().preview)
        return;
    forms::gridReporting().preview(statementSource(), templatePath());
}

bool TfrmARcheckBill::gdtvKeyPress(QChar key) {
    // Returning false leaves the key to the caller untaken. The designer gets the datasets as they
    // stand, since no statement is filled here.
    if (key != QChar(1) || cbbReport->currentText().trimmed().isEmpty() || !forms::gridReporting().design)
        return false;
    forms::gridReporting().design(statementSource(), templatePath());
    return true;
}

// Preview and print show the statement last produced; before the first there is nothing to show.
void TfrmARcheckBill::spdPreviewClick() {
    if (!qryList.active() || !forms::gridReporting().preview)
        return;
    forms::gridReporting().preview(statementSource(), templatePath());
}

void TfrmARcheckBill::spdPrintClick() {
    if (!qryList.active() || !forms::gridReporting().print)
        return;
    forms::gridReporting().print(statementSource(), templatePath());
}

}  // namespace torva::sales
