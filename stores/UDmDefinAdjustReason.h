#pragma once
// TfrmDmDefinAdjustReason (调整原因设置): the reasons of the stock movement documents, one list of
// pub_BaseData per kind. One class serves the menu entries 领料原因设置, 退料原因设置, 报废原因设置 and
// 调整原因设置: the list edited is the menu text the screen was opened with.
#include "stores/UDmGeneralData.h"

namespace torva::stores {

class TfrmDmDefinAdjustReason : public TfrmDmGeneralData {
    Q_OBJECT
public:
    explicit TfrmDmDefinAdjustReason(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
};

}  // namespace torva::stores
