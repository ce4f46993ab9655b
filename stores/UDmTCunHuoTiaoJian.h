#pragma once
// TfrmDmTCunHuoTiaoJian (存货调减): the movement documents of kind '5', stock decreases, which need no batch.
#include "stores/UDmTiaoZhengDan.h"

namespace torva::stores {

class TfrmDmTCunHuoTiaoJian : public TfrmDmTiaoZhengDan {
    Q_OBJECT
public:
    explicit TfrmDmTCunHuoTiaoJian(QWidget* parent = nullptr);
    void FormCreate() override;
};

}  // namespace torva::stores
