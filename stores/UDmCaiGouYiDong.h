#pragma once
// TfrmDmCaiGouYiDong (采购异动作业): changes purchase orders of the last 60 days that have no
// receipt of the last 60 days, audited ones while Dm_CGD_SH is on, through the order screen's
// edit, lines and audit; it adds and deletes no orders.
#include "stores/UDmCaiGouDan.h"

namespace torva::stores {

class TfrmDmCaiGouYiDong : public TfrmDmCaiGouDan {
    Q_OBJECT
public:
    explicit TfrmDmCaiGouYiDong(QWidget* parent = nullptr);

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void gdtvCellClick() override;
    void spdColWidthClick() override;
    void dstDetailAfterPost() override;
};

}  // namespace torva::stores
