/*
 * Passes its title, notice and month label to TfrmMMClose, which builds the window and runs the
 * close, then names the window.
 */
#include "admin/UARClose.h"

namespace torva::admin {

TfrmARClose::TfrmARClose(QWidget* parent)
    : TfrmMMClose(parent, QStringLiteral("账务关帐作业"),
                  QStringLiteral(
                      "系统提示：应收系统关帐前请确保系统中的出货确认、销货确认、收款、发票等作业都已经完成，"
                      "而且没有错误的数据，才能关帐，关帐后的当月数据将会全部冻结，不允许用户再次修改！"),
                  QStringLiteral("关帐年月：")) {
    setObjectName(QStringLiteral("frmARClose"));
}

}  // namespace torva::admin
