#pragma once
// TfrmVfYhgl (加油单录入): fuel sheets (Vf_YhglZd) with their lines (Vf_YhglMx), one line per
// refuelling of a vehicle. When a line's vehicle is entered the server gives its last refuelling,
// its work since then and its limits; the line check (CheckJiaYouShuJu) computes the distance
// run, kilometres per litre and litres per kilometre and refuses a line that is audited, has no
// litres or distance, or exceeds the vehicle's limits, before it is posted, deleted or its
// figures left. An audited line (shry filled) no longer changes here.
#include "framework/forms/UbaseGrid.h"
#include "framework/ui/dbedits.h"

#include <QDateTime>
#include <QString>

#include <vector>

class QComboBox;
class QToolButton;

namespace torva::ui {
class GridTableView;
}  // namespace torva::ui

namespace torva::fleet {

struct FuelLineFigures {
    double bcjy = 0;       // litres this refuelling
    double sclc = 0;       // odometer at the last refuelling
    double odometer = 0;   // odometer now, as typed
    bool audited = false;  // shry filled
    double maxFuel = 0;    // the vehicle's limits, 0 meaning none
    double maxDistance = 0;
};

struct FuelLineCheck {
    QString refusal;       // empty when the line passes
    bool figured = false;  // the three figures were computed (also for a line over a limit)
    double sjlc = 0, msxc = 0, mkhy = 0;
};

FuelLineCheck CheckJiaYouShuJu(const FuelLineFigures& line);

// The audit fields of a fuel line (油耗管理审核) before it is posted: a refusal (不同意) needs a
// remark; the first auditor and time are kept. Gives the refusal, empty when the line may be posted.
struct FuelLineAudit {
    bool agreed = true;  // shjg
    QString remark;      // shsm
    QString auditor;     // shry
    QDateTime audited;   // shrq
};

QString BeforeAuditPost(FuelLineAudit& line, const QString& user, const QDateTime& now);

class TfrmVfYhgl : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfYhgl(QWidget* parent = nullptr);

    db::Dataset dstDetail;  // the lines of the current sheet
    ui::DataSource dsDetail;
    db::Dataset qryFactory, qryEmployee, qryRefueller, qryEquipmentClass, qrySupplier, qryFuel, qryVehicle;
    ui::GridTableView* gdtvDetail = nullptr;
    forms::DateRange filter;  // dtFrom, dtTo
    QComboBox* cbbFactory = nullptr;
    QWidget* pnlDetail = nullptr;  // the line panel
    QToolButton *btnDetailWidth = nullptr, *SpeedButton1 = nullptr, *SpeedButton3 = nullptr;
    QToolButton *BitBtnSave = nullptr, *BitBtnCancel = nullptr, *BitBtnEdit = nullptr;
    QToolButton *btnCSBM = nullptr, *btnYHBM = nullptr, *btnGRBM = nullptr, *btnSBBM = nullptr,
                *btnKCSJ = nullptr;
    ui::DbEdit *edtSBBM = nullptr, *edtBCLC = nullptr, *edtBCJY = nullptr, *edtGZSJ = nullptr;
    ui::DbLookupCombo* cbbShjg = nullptr;  // 审核结果
    ui::DbEdit* edtShsm = nullptr;         // 审核意见

    // The user's defaults for new lines, read when the screen is shown.
    QString DefaultSupplier, DefaultFuel, DefaultRefueller;
    // The limits of the vehicle read last, 0 meaning none.
    double MaxFuel = 0, MaxDistance = 0;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void spdColWidthClick() override;
    void qryMainBeforePost() override;
    virtual void dstDetailBeforePost();
    virtual void btnDetailWidthClick();  // 添加(&A)
    virtual void SpeedButton1Click();    // 删除(&D)
    virtual void SpeedButton3Click();    // 保存为默认值(&S)
    virtual void BitBtnSaveClick();      // 保存(&S)
    virtual void BitBtnCancelClick();    // 取消(&C)
    virtual void BitBtnEditClick();      // 修改(&E)
    virtual void CSBMPropertiesButtonClick();
    virtual void YHBMPropertiesButtonClick();
    virtual void GRBMPropertiesButtonClick();
    virtual void SBBMPropertiesButtonClick();
    virtual void KCSJPropertiesButtonClick();
    virtual void SBBMExit();
    virtual void BCLCExit();
    virtual void BCJYExit();

    // PVf_SaveYhDefault: flag 1 keeps line itemId of sheet jydh as the user's defaults, flag 2
    // reads them into the three defaults. A server error is shown as a warning.
    void ReadOrWritDefaultParm(int flag, const QString& jydh = {}, int itemId = 0);
    // The vehicle's last refuelling, work since then and limits into the line being edited.
    void CalcSBWorkInfo();
    // The line check on the focused line, with the limits of the line's own vehicle; refuses by
    // throwing db::RefusedError. With write the figures go into the line (which must be edited).
    void CheckJiaYouShuJu(bool write);

protected:
    std::vector<ui::FieldLink*> lineEditors;  // the editors of the line panel
    bool hasSheet();
    bool hasLines();
    bool sheetAudited();
    void reopenLines();
};

}  // namespace torva::fleet
