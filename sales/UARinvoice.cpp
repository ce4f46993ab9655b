/*
 * Builds the invoice screen on the base document form and lets the window title decide how it
 * behaves. The constructor lays out the list, the editors bound to dsMain and a read-only table of
 * the contract's months. FormShow then reads the title through isRequest and locks either the
 * numbers or the amounts, and spdAddClick stores the same title in the new document. Picking a
 * contract writes to qryMain and reloads the month lines, which otherwise follow qryMain through
 * the master link on OrdID.
 */
#include "sales/UARinvoice.h"

#include "framework/core/Udm.h"
#include "framework/forms/runhandler.h"
#include "framework/ui/dbform.h"
#include "framework/ui/gridview.h"
#include "sales/salespub.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace torva::sales {

namespace {

// Descending order puts the newest period at the top of the combo.
constexpr char16_t kPeriodsSql[] = uR"(select yyyymm from pub_yyyymm order by yyyymm desc)";
// One row a month for a single contract. :ordid is bound through the master link or directly by
// showContractLines, so both must keep this parameter name.
constexpr char16_t kLinesSql[] =
    uR"(select yyyymm, Shipqty, saleamt, invamt, leftInvAmt from VAR_InvA where ordid = :ordid order by yyyymm)";
// Compared with the trimmed window title in isRequest, so whoever opens the screen as a request
// must set exactly this text.
constexpr char16_t kRequest[] = u"业务发票申请";

}  // namespace

TfrmARinvoice::TfrmARinvoice(QWidget* parent) : forms::TfrmBaseBill(parent) {
    setObjectName(QStringLiteral("frmARinvoice"));
    setWindowTitle(QStringLiteral("开票作业"));

    for (const auto& [caption, field, width] :
         {std::tuple{u"客户名称", u"custName", 160}, std::tuple{u"工程名称", u"engName", 160},
          std::tuple{u"归属期别", u"yyyymm", 70}, std::tuple{u"商品发票编号", u"InvNO", 100},
          std::tuple{u"商品发票金额", u"InvMoney", 90}, std::tuple{u"运输发票编号", u"ShipInvNO", 100},
          std::tuple{u"运输发票金额", u"ShipInvMoney", 90}}) {
        ui::GridColumn& c = gdtv->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), width);
        // Matches InvMoney and ShipInvMoney; the two number columns end in NO and keep their plain
        // text.
        if (c.fieldName.endsWith(QStringLiteral("Money")))
            c.displayFormat = QStringLiteral("#,##0.00");
    }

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
    edtInvNO = block.add<ui::DbEdit>(2, 0, QStringLiteral("商品发票编号"), QStringLiteral("InvNO"));
    edtInvMoney = block.add<ui::DbEdit>(2, 1, QStringLiteral("商品发票金额"), QStringLiteral("InvMoney"));
    edtShipInvNO = block.add<ui::DbEdit>(3, 0, QStringLiteral("运输发票编号"), QStringLiteral("ShipInvNO"));
    edtShipInvMoney =
        block.add<ui::DbEdit>(3, 1, QStringLiteral("运输发票金额"), QStringLiteral("ShipInvMoney"));
    cbYyyymm = block.add<ui::DbComboBox>(4, 0, QStringLiteral("归属期别"), QStringLiteral("yyyymm"), true);
    // The two names are display fields beside the customer and contract numbers and stay locked in
    // both modes, so FormShow leaves them out of its switching.
    for (ui::DbEdit* shown : {edtCustName, edtEngName}) shown->keepReadOnly = true;
    // The cast is unchecked: it relies on the base form having given pnlMain a QVBoxLayout. Index
    // 1 places the editors after the layout's first item.
    auto* mainLayout = static_cast<QVBoxLayout*>(pnlMain->layout());
    mainLayout->insertWidget(1, head);

    // The request's statement reads the invoices through a derived table; rows are written to AR_Inv.
    qryMain.setUpdateTable(QStringLiteral("AR_Inv"), {QStringLiteral("BillNO")});

    // The lines are the contract's months, read-only.
    tbDetailA.setSQL(QString::fromUtf16(kLinesSql));
    tbDetailA.setReadOnly(true);
    // The detail parameter ordid takes its value from the master field OrdID, so moving to another
    // document brings up that contract's months.
    tbDetailA.setMaster(&qryMain, {{QStringLiteral("ordid"), QStringLiteral("OrdID")}});
    tvDetail->setNewItemRowVisible(false);
    tvDetail->setAppendingAllowed(false);
    tvDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto& [caption, field] :
         {std::pair{u"期别", u"yyyymm"}, std::pair{u"销售方数", u"Shipqty"},
          std::pair{u"销售金额", u"saleamt"}, std::pair{u"已开票金额", u"invamt"},
          std::pair{u"未开票金额", u"leftInvAmt"}}) {
        ui::GridColumn& c = tvDetail->addColumn(QString::fromUtf16(caption), QString::fromUtf16(field), 100);
        // The month is the one column that must not be summed; the four figures are right-aligned
        // and totalled.
        if (c.fieldName != QStringLiteral("yyyymm")) {
            c.displayFormat = QStringLiteral("#,##0.00");
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.summary = ui::SummaryKind::Sum;
        } else {
            c.displayFormat = QStringLiteral("yyyy/MM");
        }
    }

    connect(btnCustid, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnCustidClick(); }); });
    connect(btnOrdID, &QToolButton::clicked, this,
            [this] { forms::runHandler([this] { btnOrdIDClick(); }); });
}

// Read afresh at each call, not cached, because the constructor sets 开票作业 and the title can change
// afterwards.
bool TfrmARinvoice::isRequest() const {
    return windowTitle().trimmed() == QString::fromUtf16(kRequest);
}

// The mode is settled here and not in the constructor, since the title must be final first. The
// two locks are opposites: for a request the numbers get keepReadOnly true and the amounts false,
// otherwise the reverse. The refresh comes last so that the four editors pick up the new flags.
void TfrmARinvoice::FormShow() {
    forms::TfrmBaseBill::FormShow();
    dm().FillCxDBComboItems(QString::fromUtf16(kPeriodsSql), cbYyyymm);
    const bool request = isRequest();
    for (ui::DbEdit* number : {edtInvNO, edtShipInvNO}) number->keepReadOnly = request;
    for (ui::DbEdit* amount : {edtInvMoney, edtShipInvMoney}) amount->keepReadOnly = !request;
    for (ui::DbEdit* e : {edtInvNO, edtShipInvNO, edtInvMoney, edtShipInvMoney}) e->refresh();
}

// The base call may end without a row in edit, so the value is set only while qryMain is editing.
// The trimmed title becomes the BillType, which marks the row as entered from the request or from
// the invoice screen.
void TfrmARinvoice::spdAddClick() {
    forms::TfrmBaseBill::spdAddClick();
    if (qryMain.editing())
        qryMain.setValue(QStringLiteral("BillType"), windowTitle().trimmed());
}

// The month lines are keyed by OrdID and not by customer, so nothing is reloaded here.
void TfrmARinvoice::btnCustidClick() {
    pickReceivableCustomer(dm(), qryMain);
}

// A pick that returns false leaves the lines as they are.
void TfrmARinvoice::btnOrdIDClick() {
    if (pickReceivableContract(dm(), qryMain))
        showContractLines();
}

// The lines follow a contract picked for the document being edited, before it is saved.
void TfrmARinvoice::showContractLines() {
    // The parameter is set before the close and open, so that the reopened query runs with the
    // contract just picked.
    tbDetailA.setParam(QStringLiteral("ordid"), qryMain.value(QStringLiteral("OrdID")));
    tbDetailA.close();
    tbDetailA.open();
}

}  // namespace torva::sales
