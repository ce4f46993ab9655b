#pragma once
// TfrmDmJiaoYiFangShi (交易方式设置): Trade ways of the purchase orders (交易方式), one list of pub_BaseData.
#include "stores/UDmGeneralData.h"

namespace torva::stores {

class TfrmDmJiaoYiFangShi : public TfrmDmGeneralData {
    Q_OBJECT
public:
    explicit TfrmDmJiaoYiFangShi(QWidget* parent = nullptr);
    void FormCreate() override;
};

}  // namespace torva::stores
