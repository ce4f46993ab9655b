/*
 * Turns the shared contract form into a view-only list whose two audit buttons close and reopen
 * the current contract. The constructor locks the header fields and line grids once, FormShow
 * relabels the buttons, and FollowOrderState enables the one that fits the current row. Query and
 * delete hand over to shared routines, while adding runs the base step first and then fills in the
 * defaults and a number.
 */
#include "sales/USDorderClosed.h"

#include "framework/core/Udm.h"
#include "framework/ui/dbnavigator.h"
#include "framework/ui/gridview.h"
#include "framework/ui/messages.h"
#include "sales/salespub.h"

#include <QLineEdit>

namespace torva::sales {

namespace {

const char16_t kConfirmedNoDelete[] = u"单据已经确认，不能删除!";
const char16_t kUsed[] = u"此笔数据已经被后面流程的数据使用，不能删除";

}  // namespace

TfrmSDorderClosed::TfrmSDorderClosed(QWidget* parent) : TfrmSDorderBase(parent, false) {
    setObjectName(QStringLiteral("frmSDorderClosed"));
    setWindowTitle(QStringLiteral("合同结案"));
    // The audit buttons follow the audit right.
    spdAudit->setProperty("Tag", 0);
    spdAntiAudit->setProperty("Tag", 0);
    for (QWidget* panel : {pnlHead, pnlPay})
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (auto* link = dynamic_cast<ui::FieldLink*>(w))
                link->keepReadOnly = true;
    btnCustid->setEnabled(false);
    for (ui::DbNavigator* navigator : {navOrdb, navOrdc, navOrdg}) navigator->hide();
    for (ui::GridTableView* view : {tvOrdb, tvOrdc, tvOrdg}) {
        view->setAutoEdit(false);
        for (int c = 0; c < view->columnCount(); ++c) view->column(c).readOnly = true;
        view->applyColumns();
    }
}

void TfrmSDorderClosed::FormShow() {
    TfrmSDorderBase::FormShow();
    // Set after the base call, so that nothing the base does on showing can overwrite the two
    // captions.
    spdAudit->setText(QStringLiteral("结案"));
    spdAntiAudit->setText(QStringLiteral("反结"));
}

void TfrmSDorderClosed::spdQueryClick() {
    QueryConfirmedOrders();
}

// With login factory "A1", date text "20240315" and 4 listed rows the result is "1" + "2403" +
// "05" = "1240305". From the tenth number on the serial is written unpadded.
QString TfrmSDorderClosed::NewClosedOrderNo(const QString& dateText, int listedRows) {
    if (dateText.size() != 6 && dateText.size() != 8)
        return {};
    const int serial = listedRows + 1;
    return dm().FactID.mid(1, 1) + dateText.mid(2, 4) +
           (serial < 10 ? QStringLiteral("0%1").arg(serial) : QString::number(serial));
}

// A number already taken is refused by the contract's key when the row is saved.
void TfrmSDorderClosed::spdAddClick() {
    // Counted before the base adds its row, so the new row cannot count towards its own number. A
    // closed list counts as 0.
    const int listed = qryMain.active() ? qryMain.recordCount() : 0;
    TfrmSDorderBase::spdAddClick();
    if (qryMain.state() != db::Dataset::State::Insert)
        return;
    SetNewOrderDefaults(QStringLiteral("01"));
    qryMain.setValue(QStringLiteral("EvFlag"), QVariant());
    qryMain.setValue(QStringLiteral("ordid"), NewClosedOrderNo(edtDate->text().trimmed(), listed));
}

void TfrmSDorderClosed::spdDeleteClick() {
    DeleteUnconfirmedOrder(QString::fromUtf16(kConfirmedNoDelete), QString::fromUtf16(kUsed));
}

// Every listed contract is confirmed, so the buttons follow the closing, not the confirmation.
void TfrmSDorderClosed::FollowOrderState() {
    const bool any = qryMain.active() && !qryMain.isEmpty();
    // A null flag reads as an empty text and so counts as open. Testing any first keeps an empty
    // list from being read.
    const bool closed =
        any && qryMain.value(QStringLiteral("closed")).toString().trimmed() == QLatin1String("1");
    spdAudit->setEnabled(any && !closed);
    spdAntiAudit->setEnabled(any && closed);
}

}  // namespace torva::sales
