/*
 * Turns the shared movement screen into the one for kind '2', giving it its own reason list once
 * the base FormCreate has run.
 */
#include "stores/UDmTTuiLiaoDan.h"

namespace torva::stores {

TfrmDmTTuiLiaoDan::TfrmDmTTuiLiaoDan(QWidget* parent) : TfrmDmTiaoZhengDan(parent) {
    setObjectName(QStringLiteral("frmDmTTuiLiaoDan"));
    setWindowTitle(QStringLiteral("退货作业"));
}

void TfrmDmTTuiLiaoDan::FormCreate() {
    TfrmDmTiaoZhengDan::FormCreate();
    Kind = QStringLiteral("2");
    ReasonList = QStringLiteral("退料原因设置");
}

}  // namespace torva::stores
