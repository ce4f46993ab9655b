#pragma once
// TfrmDmTLingLiaoDan (领料作业): the movement documents of kind '1', issues to a department; with DV_Integer
// the header needs its repair order and equipment and each line its repair item.
#include "stores/UDmTiaoZhengDan.h"

namespace torva::stores {

class TfrmDmTLingLiaoDan : public TfrmDmTiaoZhengDan {
    Q_OBJECT
public:
    explicit TfrmDmTLingLiaoDan(QWidget* parent = nullptr);
    void FormCreate() override;
};

}  // namespace torva::stores
