/*
 * Stores an approval as soon as its box is changed: the base class notices the new chk value and
 * calls flagChanged, which ends in postRow.
 */
#include "materials/UMMbuyConfirm.h"

namespace torva::materials {

TfrmMMbuyConfirm::TfrmMMbuyConfirm(QWidget* parent)
    : TfrmMMbuyFlags(parent, QStringLiteral("chk"), QStringLiteral("确认否")) {
    setObjectName(QStringLiteral("frmMMbuyConfirm"));
    setWindowTitle(QStringLiteral("采购审核"));
    tickedFlags = {QStringLiteral("chk")};
    watchedFlags = {QStringLiteral("chk")};
}

void TfrmMMbuyConfirm::colChkPropertiesEditValueChanged() {
    postRow();
}

void TfrmMMbuyConfirm::flagChanged(const QString&) {
    colChkPropertiesEditValueChanged();
}

}  // namespace torva::materials
