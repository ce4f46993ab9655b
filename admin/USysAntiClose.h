#pragma once
// TfrmSysAntiClose (系统反关账): opens a closed month of the login factory again through
// SYS_AccountReopen, after a question; the month has to be closed again before the next month's
// work. The subsystem is the one the month close writes, shown read-only.
#include "admin/UMMClose.h"

class QComboBox;

namespace torva::admin {

class TfrmSysAntiClose : public TfrmMMClose {
    Q_OBJECT
public:
    explicit TfrmSysAntiClose(QWidget* parent = nullptr);

    QComboBox* cbbSysCode = nullptr;  // 反关帐系统

    void btnokClick() override;
};

}  // namespace torva::admin
