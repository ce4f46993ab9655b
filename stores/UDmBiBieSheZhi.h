#pragma once
// TfrmDmBiBieSheZhi (币别设置): Currencies of the purchase orders with their symbol (币别设置), one list of
// pub_BaseData.
#include "stores/UDmGeneralData.h"

namespace torva::stores {

class TfrmDmBiBieSheZhi : public TfrmDmGeneralData {
    Q_OBJECT
public:
    explicit TfrmDmBiBieSheZhi(QWidget* parent = nullptr);
    void FormCreate() override;
};

}  // namespace torva::stores
