#include "materials/UMMbuyClose.h"

#include "framework/ui/messages.h"

namespace torva::materials {

TfrmMMbuyClose::TfrmMMbuyClose(QWidget* parent)
    : TfrmMMbuyFlags(parent, QStringLiteral("closed"), QStringLiteral("结案否")) {
    setObjectName(QStringLiteral("frmMMbuyClose"));
    setWindowTitle(QStringLiteral("采购结案"));
    tickedFlags = {QStringLiteral("chk"), QStringLiteral("closed")};
    watchedFlags = {QStringLiteral("closed")};
}

// A refused close puts the box back to 0, not empty: an empty flag would hide the order from the
// list of open orders while the intakes still offer it.
void TfrmMMbuyClose::colClosePropertiesEditValueChanged() {
    if (qryMain.value(QStringLiteral("chk")).toInt() == 1) {
        postRow();
        return;
    }
    ui::warning(QString::fromUtf16(kCloseUnapproved));
    qryMain.setValue(QStringLiteral("closed"), 0);
}

void TfrmMMbuyClose::flagChanged(const QString&) {
    colClosePropertiesEditValueChanged();
}

}  // namespace torva::materials
