/*
 * Turns the shared movement screen into the one for kind '4'; Kind and ReasonList are set after
 * the base FormCreate, which resets both.
 */
#include "stores/UDmTCunHuoTiaoZeng.h"

namespace torva::stores {

TfrmDmTCunHuoTiaoZeng::TfrmDmTCunHuoTiaoZeng(QWidget* parent) : TfrmDmTiaoZhengDan(parent) {
    setObjectName(QStringLiteral("frmDmTCunHuoTiaoZeng"));
    setWindowTitle(QStringLiteral("存货调增"));
}

void TfrmDmTCunHuoTiaoZeng::FormCreate() {
    TfrmDmTiaoZhengDan::FormCreate();
    Kind = QStringLiteral("4");
    ReasonList = QStringLiteral("调整原因设置");
}

}  // namespace torva::stores
