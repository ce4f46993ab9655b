/*
 * Turns the shared movement screen into the one for kind '3' by setting Kind and ReasonList after
 * the base FormCreate.
 */
#include "stores/UDmTBaoFeiDan.h"

namespace torva::stores {

TfrmDmTBaoFeiDan::TfrmDmTBaoFeiDan(QWidget* parent) : TfrmDmTiaoZhengDan(parent) {
    setObjectName(QStringLiteral("frmDmTBaoFeiDan"));
    setWindowTitle(QStringLiteral("报废作业"));
}

void TfrmDmTBaoFeiDan::FormCreate() {
    TfrmDmTiaoZhengDan::FormCreate();
    Kind = QStringLiteral("3");
    ReasonList = QStringLiteral("报废原因设置");
}

}  // namespace torva::stores
