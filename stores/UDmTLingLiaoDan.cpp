/*
 * Turns the shared movement screen into the one for kind '1', giving it its own reason list once
 * the base FormCreate has run.
 */
#include "stores/UDmTLingLiaoDan.h"

namespace torva::stores {

TfrmDmTLingLiaoDan::TfrmDmTLingLiaoDan(QWidget* parent) : TfrmDmTiaoZhengDan(parent) {
    setObjectName(QStringLiteral("frmDmTLingLiaoDan"));
    setWindowTitle(QStringLiteral("领料作业"));
}

void TfrmDmTLingLiaoDan::FormCreate() {
    TfrmDmTiaoZhengDan::FormCreate();
    Kind = QStringLiteral("1");
    ReasonList = QStringLiteral("领料原因设置");
}

}  // namespace torva::stores
