#pragma once
// TfrmDmTBaoFeiDan (报废作业): the movement documents of kind '3', scrapping.
#include "stores/UDmTiaoZhengDan.h"

namespace torva::stores {

class TfrmDmTBaoFeiDan : public TfrmDmTiaoZhengDan {
    Q_OBJECT
public:
    explicit TfrmDmTBaoFeiDan(QWidget* parent = nullptr);
    void FormCreate() override;
};

}  // namespace torva::stores
