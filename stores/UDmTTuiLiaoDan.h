#pragma once
// TfrmDmTTuiLiaoDan (退货作业): the movement documents of kind '2', returns of goods to their vendor, at the
// price of the batch returned.
#include "stores/UDmTiaoZhengDan.h"

namespace torva::stores {

class TfrmDmTTuiLiaoDan : public TfrmDmTiaoZhengDan {
    Q_OBJECT
public:
    explicit TfrmDmTTuiLiaoDan(QWidget* parent = nullptr);
    void FormCreate() override;
};

}  // namespace torva::stores
