#pragma once
// TfrmPMplanCar (车辆排班作业): the truck rota. 厂外车, the rota's trucks out on a load with the
// driver of their latest trip and the sheet they carry; 厂内车, those waiting in the plant in
// their queue order.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class GridTableView;
}

namespace torva::dispatch {

class TfrmPMplanCar : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPMplanCar(QWidget* parent = nullptr);

    ui::GridTableView* gdtvIn = nullptr;  // 厂内车; gdtv lists 厂外车
    db::Dataset qryIn;

    void FormShow() override;
    void spdQueryClick() override;
};

}  // namespace torva::dispatch
