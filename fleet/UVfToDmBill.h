#pragma once
// TfrmVfToDmBill (生成领料单): makes the stores issue of a repair order's materials. The dialog
// shows a new issue header (Dm_TiaoZhenDanZd, kind '1') numbered under 领料作业; on OK the
// header is written and PVf_Dm_LingLiaoDan fills it with the order's material lines not yet
// issued, from the warehouse chosen, both in one transaction. The repair-order screen makes it.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/ui/dbedits.h"

class QComboBox;
class QToolButton;

namespace torva::fleet {

class TfrmVfToDmBill : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmVfToDmBill(QWidget* parent = nullptr);

    QString IssueNo;        // the new issue's number
    QString RepairOrderNo;  // set by the caller
    QString EquipmentCode;  // set by the caller

    db::Dataset qryMain;  // the new issue header
    ui::DataSource dsMain;
    db::Dataset qryFactory, qryDepartment, qryEmployee, qryWarehouse, qryReason;
    QComboBox* cbbWarehouse = nullptr;  // 仓库编号, not part of the row
    QToolButton* btnLlph = nullptr;     // 领料批号's pick button, without an action

    // Published handlers.
    void FormShow();
    void btnOKClick() override;
    void btnCancelClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void newHeader(const std::vector<std::pair<QString, QVariant>>& values);
    bool shown_ = false;
};

}  // namespace torva::fleet
