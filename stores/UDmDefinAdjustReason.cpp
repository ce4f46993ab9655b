/*
 * Edits one reason list of the general code screen, chosen by the menu text. The fixed name set at
 * creation gives way to NodeText when the screen is shown, and querying and adding are refused
 * while that name is blank.
 */
#include "stores/UDmDefinAdjustReason.h"

#include "framework/ui/messages.h"

namespace torva::stores {

namespace {

const char16_t kNoList[] = u"请先选择调整原因类型!";

}  // namespace

TfrmDmDefinAdjustReason::TfrmDmDefinAdjustReason(QWidget* parent) : TfrmDmGeneralData(parent) {
    setObjectName(QStringLiteral("frmDmDefinAdjustReason"));
    setWindowTitle(QStringLiteral("调整原因设置"));
}

void TfrmDmDefinAdjustReason::FormCreate() {
    TfrmDmGeneralData::FormCreate();
    CodeType = QStringLiteral("调整原因设置");
    setFieldLabel(QStringLiteral("code"), QStringLiteral("代码"));
    setFieldLabel(QStringLiteral("codename"), QStringLiteral("描述"));
    // Starting at 1 hides all ten prop fields, which leaves code and codename to edit.
    hidePropsFrom(1);
    hideField(QStringLiteral("idnum"));
    hideField(QStringLiteral("ctype"));
}

void TfrmDmDefinAdjustReason::FormShow() {
    TfrmDmGeneralData::FormShow();
    CodeType = NodeText.trimmed();
}

void TfrmDmDefinAdjustReason::spdQueryClick() {
    // Stopped here because the parent's query replaces an empty CodeType with its own default
    // list.
    if (CodeType.isEmpty()) {
        ui::warning(QString::fromUtf16(kNoList));
        return;
    }
    TfrmDmGeneralData::spdQueryClick();
}

void TfrmDmDefinAdjustReason::spdAddClick() {
    if (CodeType.isEmpty()) {
        ui::warning(QString::fromUtf16(kNoList));
        return;
    }
    TfrmDmGeneralData::spdAddClick();
}

}  // namespace torva::stores
