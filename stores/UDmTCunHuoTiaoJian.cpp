/*
 * Turns the shared movement screen into the one for kind '5'; Kind and ReasonList are set after
 * the base FormCreate, which resets both.
 */
#include "stores/UDmTCunHuoTiaoJian.h"

namespace torva::stores {

TfrmDmTCunHuoTiaoJian::TfrmDmTCunHuoTiaoJian(QWidget* parent) : TfrmDmTiaoZhengDan(parent) {
    setObjectName(QStringLiteral("frmDmTCunHuoTiaoJian"));
    setWindowTitle(QStringLiteral("存货调减"));
}

void TfrmDmTCunHuoTiaoJian::FormCreate() {
    TfrmDmTiaoZhengDan::FormCreate();
    Kind = QStringLiteral("5");
    ReasonList = QStringLiteral("调整原因设置");
}

}  // namespace torva::stores
