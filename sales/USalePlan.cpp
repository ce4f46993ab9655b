/*
 * Edits monthly sales plans directly in a grid and checks each row before it is written. The
 * constructor lays out the columns and hooks checkPlanRow to the post of the dataset; FormShow
 * fills the month and salesman pick lists every time the form is shown. The employee name is not
 * left to typing: the check looks it up by number and puts it into the row.
 */
#include "sales/USalePlan.h"

#include "framework/core/Udm.h"
#include "framework/lib/UDm_Vf_Pub.h"
#include "framework/ui/gridview.h"

#include <QComboBox>

namespace torva::sales {

namespace {

constexpr char16_t kSalesmenSql[] =
    uR"(select empid from hr_employee where compid = :compid and isSaler = '1' and onoff = '1' order by empid)";
// Searches by number alone, without the conditions of the pick list, so an employee who is not
// offered there still passes the row check.
constexpr char16_t kSalesmanNameSql[] = uR"(select empname from hr_employee where empid = :empid)";

// The values serve as column positions in FormShow, so their order must match the addColumn calls
// in the constructor.
enum PlanColumn { colMonth, colEmpID, colEmpName, colQty, colMoney };

}  // namespace

TfrmSalePlan::TfrmSalePlan(QWidget* parent) : forms::TfrmBaseBatEdit(parent) {
    setObjectName(QStringLiteral("frmSalePlan"));
    setWindowTitle(QStringLiteral("每月销售计划"));
    tvMain->addColumn(QStringLiteral("销售年月"), QStringLiteral("YYYYMM"), 80).editor =
        ui::EditorKind::Combo;
    tvMain->addColumn(QStringLiteral("业务员编号"), QStringLiteral("EmpID"), 90).editor =
        ui::EditorKind::Combo;
    tvMain->addColumn(QStringLiteral("业务员姓名"), QStringLiteral("EmpName"), 90);
    for (const auto& [caption, field] :
         {std::pair{u"计划方量", "SaleQty"}, std::pair{u"计划销售金额", "SaleMoney"}}) {
        ui::GridColumn& c = tvMain->addColumn(QString::fromUtf16(caption), QString::fromLatin1(field), 110);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.summary = ui::SummaryKind::Sum;
    }
    tvMain->setNewItemRowVisible(true);
    // The plan prints through the report named after the screen, shipped in report/.
    cbbReport->addItem(QStringLiteral("每月销售计划"));
    // Hooked in before the post, so an exception from the check stops the row from being written.
    qryMain.beforePost.add([this](db::Dataset&) { checkPlanRow(); });
}

void TfrmSalePlan::FormShow() {
    forms::TfrmBaseBatEdit::FormShow();
    // isHidden tells whether the button itself was hidden. isVisible would also be false while a
    // parent is not yet on screen, and the panel would vanish with it.
    pnlPrint->setVisible(!spdPrint->isHidden());
    tvMain->column(colMonth).comboItems = lib::YearMonths();
    QStringList salesmen;
    const db::ResultSet rows =
        dm().dbcon.select(QString::fromUtf16(kSalesmenSql), {{QStringLiteral("compid"), dm().CompID}});
    for (const db::Row& r : rows.rows) salesmen << r[0].toString();
    tvMain->column(colEmpID).comboItems = salesmen;
    // Has to follow both comboItems assignments, since it hands the changed column settings to the
    // grid.
    tvMain->applyColumns();
}

// A plan row needs its month and a known salesman, whose name it shows as the employee list has it.
void TfrmSalePlan::checkPlanRow() {
    const QString month = qryMain.value(QStringLiteral("YYYYMM")).toString().trimmed();
    const QString empId = qryMain.value(QStringLiteral("EmpID")).toString().trimmed();
    if (month.isEmpty() || empId.isEmpty())
        throw db::RefusedError(QStringLiteral("销售年月和业务员编号不能为空！"));
    const QVariant name =
        dm().dbcon.scalar(QString::fromUtf16(kSalesmanNameSql), {{QStringLiteral("empid"), empId}});
    // An employee whose stored name is null is refused here too.
    if (name.isNull())
        throw db::RefusedError(QStringLiteral("业务员编号:%1不存在！").arg(empId));
    // Written only when it differs, so an unchanged name does not touch the row again. The value
    // is set before the post and is saved with it.
    if (qryMain.value(QStringLiteral("EmpName")).toString() != name.toString())
        qryMain.setValue(QStringLiteral("EmpName"), name);
}

}  // namespace torva::sales
