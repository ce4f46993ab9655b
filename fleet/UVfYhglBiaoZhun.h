#pragma once
// TfrmVfYhglBiaoZhun (油耗标准设置): the fuel standards (Vf_YhglYHBZ) per factory, month and
// equipment model in three bands. The list shows the factory-months that have standards; the
// standards of the current one are shown below it and edited in the panel beside them. One
// factory-month's standards can be copied over another's on the server (PVf_CopyOilStandard).
#include "framework/forms/UbaseGrid.h"

class QComboBox;
class QPushButton;

namespace torva::ui {
class DbComboBox;
class DbLookupCombo;
class GridTableView;
}  // namespace torva::ui

namespace torva::fleet {

class TfrmVfYhglBiaoZhun : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfYhglBiaoZhun(QWidget* parent = nullptr);

    db::Dataset qryStandard;  // the standards of the current factory-month
    ui::DataSource dsStandard;
    db::Dataset qryFactory, qryModel;
    ui::GridTableView* gdtStandard = nullptr;
    QComboBox *cbbFactory = nullptr, *cbbMonth = nullptr;              // the list's filter
    QComboBox *cbbSourceFactory = nullptr, *cbbSourceMonth = nullptr;  // copy from
    QComboBox *cbbTargetFactory = nullptr, *cbbTargetMonth = nullptr;  // copy to
    ui::DbLookupCombo *dblcbFactory = nullptr, *dblcbModel = nullptr;  // the edit panel
    ui::DbComboBox* dbcbbMonth = nullptr;
    QPushButton* BitBtn1 = nullptr;  // 复制油耗标准(&C)

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdSaveClick() override;
    void spdCancelClick() override;
    void spdColWidthClick() override;
    virtual void BitBtn1Click();  // 复制油耗标准(&C)

private:
    bool standardsOpen() const;
};

}  // namespace torva::fleet
