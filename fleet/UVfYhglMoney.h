#pragma once
// TfrmVfYhglMoney (司机节油奖金): the drivers' fuel-bonus months (Vf_Yhgl_JieSuan) of a factory.
// A month is added through the factory-and-month chooser, calculated, settled and posted on the
// server (PVf_CalcOilBouns); its results per vehicle, their shares among the drivers, the fuel
// lines, trips and pump jobs counted and the month's standards are shown on the pages below.
#include "framework/db/types.h"
#include "framework/forms/UbaseGrid.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace torva::ui {
class GridTableView;
}

namespace torva::fleet {

class TfrmVfYhglMoney : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmVfYhglMoney(QWidget* parent = nullptr);

    db::Dataset qrySumAmt;    // results per vehicle of the current month
    db::Dataset qrySumAmtMx;  // shares of the current vehicle
    db::Dataset qryStandard;  // standards of the month
    db::Dataset qryFuel, qryTrips, qryPump;
    db::Dataset qryFactory, qryModel, qryEmployee;
    ui::GridTableView *gdtSumAmt = nullptr, *gdtSumAmtMx = nullptr, *gdtFuel = nullptr, *gdtTrips = nullptr,
                      *gdtPump = nullptr, *gdtStandard = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget *tsSumAmt = nullptr, *tsFuel = nullptr, *tsTrips = nullptr, *tsPump = nullptr,
            *tsStandard = nullptr;
    QComboBox *cbbFactory = nullptr, *cbbMonth = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdColWidthClick() override;
    virtual void PageControl1Change();
    virtual void SpeedButton1Click();  // 计算(&C)
    virtual void SpeedButton2Click();  // 结算(&E)
    virtual void SpeedButton3Click();  // 抛转(&X)
    // Runs PVf_CalcOilBouns for the current month row with the flag; flags 0 and 4 give their
    // rows, the others none. Throws the server's refusal.
    db::ResultSet ExecCalceBounsPro(int flag);

private:
    bool hasMonth();
};

}  // namespace torva::fleet
