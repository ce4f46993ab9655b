#pragma once
// TfrmDmJiaoHuoFangShi (交货方式设置): Delivery ways of the purchase orders with their delivery address
// (交货方式), one list of pub_BaseData.
#include "stores/UDmGeneralData.h"

namespace torva::stores {

class TfrmDmJiaoHuoFangShi : public TfrmDmGeneralData {
    Q_OBJECT
public:
    explicit TfrmDmJiaoHuoFangShi(QWidget* parent = nullptr);
    void FormCreate() override;
};

}  // namespace torva::stores
