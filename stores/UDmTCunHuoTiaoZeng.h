#pragma once
// TfrmDmTCunHuoTiaoZeng (存货调增): the movement documents of kind '4', stock increases, which need no batch
// and no stock.
#include "stores/UDmTiaoZhengDan.h"

namespace torva::stores {

class TfrmDmTCunHuoTiaoZeng : public TfrmDmTiaoZhengDan {
    Q_OBJECT
public:
    explicit TfrmDmTCunHuoTiaoZeng(QWidget* parent = nullptr);
    void FormCreate() override;
};

}  // namespace torva::stores
