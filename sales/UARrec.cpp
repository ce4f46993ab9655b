/*
 * Builds the receipt screen on the base document form: the list, the editors bound to dsMain, and
 * a collector lookup in place of the base's handler combo. spdQueryClick opens the documents first
 * and then loads the collectors, which serve both the editor and the list. spdAddClick puts
 * defaults into a new receipt, and the two buttons fill customer and contract into qryMain through
 * the shared pick functions.
 */
#include "sales/UARrec.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "sales/salespub.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// Employees no longer in service are left out, so an older receipt can carry an empid that this
// list does not return.
constexpr char16_t kCollectorsSql[] =
    uR"( SELECT  empid,empname ,deptid  ,compid FROM HR_employee  where onoff='1' and isSaler='1' )";
constexpr char16_t kLinesSql[] = uR"(select * from AR_RecA where BillNO = :BillNO order by SerNO)";

}  // namespace

// qryEmp is constructed with the form as its parent, but it stays unopened until the first
// successful query.
TfrmARrec::TfrmARrec(QWidget* parent) : forms::TfrmBaseBill(parent), qryEmp(this) {
    setObjectName(QStringLiteral("frmARrec"));
    setWindowTitle(QStringLiteral("收款作业"));

    gdtv->addColumns(
        {{u"客户名称", u"custName", 160}, {u"工程名称", u"engName", 160}, {u"收款金额", u"RecMoney", 90}});
    gdtv->column(gdtv->columnOfField(QStringLiteral("RecMoney"))).displayFormat = QStringLiteral("#,##0.00");
    // Empid is not among the columns added above: it must already be in the grid from the base,
    // and here it only gets the caption that fits a receipt.
    gdtv->column(gdtv->columnOfField(QStringLiteral("Empid"))).caption = QStringLiteral("收款人员");
    // Comes after the last change to captions and formats, so that the view is set up from the
    // finished columns.
    gdtv->applyColumns();

    // The collector takes the place of the base's handler combo.
    cbEmpid->hide();
    // The label is found by its text. The text must equal the base form's caption to the
    // character, colon included, or the label stays visible next to the hidden combo.
    for (QLabel* label : pnlTop->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("经手人："))
            label->hide();

    auto* head = new QWidget(pnlMain);
    head->setObjectName(QStringLiteral("pnlHead"));
    auto* grid = new QGridLayout(head);
    grid->setContentsMargins(6, 6, 6, 6);
    ui::EditorGrid block(grid, &dsMain, 2, QStringLiteral("edt"));
    block.setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtCustid = block.addWithButton<ui::DbEdit>(0, 0, QStringLiteral("客户编号"), QStringLiteral("Custid"),
                                                true, btnCustid, QStringLiteral("btnCustid"));
    edtCustName = block.add<ui::DbEdit>(0, 1, QStringLiteral("客户名称"), QStringLiteral("custName"));
    edtOrdID = block.addWithButton<ui::DbEdit>(1, 0, QStringLiteral("合同编号"), QStringLiteral("OrdID"),
                                               true, btnOrdID, QStringLiteral("btnOrdID"));
    edtEngName = block.add<ui::DbEdit>(1, 1, QStringLiteral("工程名称"), QStringLiteral("engName"));
    edtRecMoney = block.add<ui::DbEdit>(2, 0, QStringLiteral("收款金额"), QStringLiteral("RecMoney"), true);
    lcbEmpid = block.add<ui::DbLookupCombo>(2, 1, QStringLiteral("收款人员"), QStringLiteral("empid"));
    cbRecType = block.add<ui::DbComboBox>(3, 0, QStringLiteral("收款类型"), QStringLiteral("recType"));
    edtRecMemo = block.add<ui::DbEdit>(4, 0, QStringLiteral("备  注"), QStringLiteral("Memo"), false, 2);
    // spdAddClick presets 现金, so that text must stay among these items.
    cbRecType->addItems({QStringLiteral("现金"), QStringLiteral("票据")});
    for (ui::DbEdit* shown : {edtCustName, edtEngName}) shown->keepReadOnly = true;
    auto* mainLayout = static_cast<QVBoxLayout*>(pnlMain->layout());
    mainLayout->insertWidget(1, head);
    // Takes up the height left below the editors, which would otherwise be spread over them once
    // the lower panel is hidden.
    mainLayout->addStretch(1);

    // The lines exist behind the receipt but are not shown.
    pgDetail->hide();
    pnlBottom->hide();
    tbDetailA.setSQL(QString::fromUtf16(kLinesSql));
    // The hidden lines still follow the current receipt by BillNO.
    tbDetailA.setMaster(&qryMain, {{QStringLiteral("BillNO"), QStringLiteral("BillNO")}});

    connect(btnCustid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnCustidClick(); }); });
    connect(btnOrdID, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnOrdIDClick(); }); });
}

// The collectors are loaded only when the base query has left qryMain open. They are read again at
// each query, so a change in the employee table shows up without reopening the screen.
void TfrmARrec::spdQueryClick() {
    forms::TfrmBaseBill::spdQueryClick();
    if (!qryMain.active())
        return;
    dm().OpenBizQuery(QString::fromUtf16(kCollectorsSql), qryEmp);
    ui::showLookupItems(qryEmp, lcbEmpid, gdtv, QStringLiteral("Empid"));
}

// The test is for Insert, not merely for editing: if the base did not start a new row, an existing
// receipt must not have its type overwritten by the defaults.
void TfrmARrec::spdAddClick() {
    forms::TfrmBaseBill::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    qryMain.setValue(QStringLiteral("recType"), QStringLiteral("现金"));
    qryMain.setValue(QStringLiteral("Billtype"), windowTitle().trimmed());
}

// pressEnter follows only a pick that returned true; after a cancelled one the form is left alone.
void TfrmARrec::btnCustidClick() {
    if (pickReceivableCustomer(dm(), qryMain))
        pressEnter(this);
}

void TfrmARrec::btnOrdIDClick() {
    if (pickReceivableContract(dm(), qryMain))
        pressEnter(this);
}

}  // namespace torva::sales
