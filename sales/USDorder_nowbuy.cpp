/*
 * Narrows the shared contract form to contracts of type '02', both when listing and when adding.
 * Editing and deleting pass the order state check before the base routines run, and a save that
 * went through is followed by a fresh read.
 */
#include "sales/USDorder_nowbuy.h"

#include "framework/core/Udm.h"
#include "framework/ui/messages.h"
#include "sales/salespub.h"

#include <QLineEdit>

namespace torva::sales {

namespace {

constexpr char16_t kCashCondition[] = uR"( and ordtype = '02')";

const char16_t kUsed[] = u"此笔数据已经被后面流程的数据使用，不能删除！";

}  // namespace

TfrmSDorder_nowbuy::TfrmSDorder_nowbuy(QWidget* parent) : TfrmSDorderBase(parent, true) {
    setObjectName(QStringLiteral("frmSDorder_nowbuy"));
    setWindowTitle(QStringLiteral("现买单合同"));
}

void TfrmSDorder_nowbuy::spdQueryClick() {
    // The type filter is already in the condition when the number or date is appended, so no
    // search reaches another contract type.
    QString condition = QString::fromUtf16(kCashCondition);
    db::Params params;
    if (!AppendContractNumberOrDate(edtOrdid->text().trimmed(), edtDate->text().trimmed(), qryMain, condition,
                                    params))
        return;
    OpenOrders(condition, params);
}

void TfrmSDorder_nowbuy::spdAddClick() {
    TfrmSDorderBase::spdAddClick();
    if (qryMain.editing())
        SetNewOrderDefaults(QStringLiteral("02"));
}

void TfrmSDorder_nowbuy::spdEditClick() {
    // Checked before the base call, so an exception raised here keeps the row out of edit.
    CheckOrderEditState();
    TfrmSDorderBase::spdEditClick();
}

// The edit guard and the usage check come first; the base delete then runs the level guard.
void TfrmSDorder_nowbuy::spdDeleteClick() {
    if (!qryMain.active() || qryMain.isEmpty())
        return;
    CheckOrderEditState();
    if (!CheckOrderUnused(QString::fromUtf16(kUsed)))
        return;
    DeleteOrder();
}

void TfrmSDorder_nowbuy::spdSaveClick() {
    TfrmSDorderBase::spdSaveClick();
    // A row still in edit means the save was refused or failed; refreshing then would endanger the
    // typed values.
    if (qryMain.active() && !qryMain.editing())
        qryMain.refresh();
}

}  // namespace torva::sales
