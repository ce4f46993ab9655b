#pragma once
// TfrmDmCaiGouEdit (采购异动作业): the second change screen of purchase orders, over the same list
// as TfrmDmCaiGouYiDong. Lines are edited in the grid with no check but the amount; every change
// of an order, header or line, returns it to unaudited, and it is audited again through AuditBill.
// Adding and deleting orders are those of the order screen.
#include "stores/UDmCaiGouDan.h"

namespace torva::ui {
class DbNavigator;
}

namespace torva::stores {

class TfrmDmCaiGouEdit : public TfrmDmCaiGouDan {
    Q_OBJECT
public:
    explicit TfrmDmCaiGouEdit(QWidget* parent = nullptr);

    ui::DbNavigator* navDetail = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdEditClick() override;
    void spdSaveClick() override;
    void spdAuditClick() override;
    void spdAntiAuditClick() override;
    void gdtvCellClick() override;
    void spdColWidthClick() override;
    void spdDNewClick() override;
    void spdDEditClick() override;
    void spdDDelClick() override;
    void spdDSaveClick() override;
    void spdDCancelClick() override;
    void dstDetailBeforePost() override;
    void dstDetailAfterPost() override;
};

}  // namespace torva::stores
