#pragma once
// TfrmSDSEvaluateParm (评估参数设置): the tables the profit estimate reads, one tab each, edited
// in the grids: the mixes of a grade, the fixed fees per m3, the financing rates, the borrowed
// pump and truck prices and each plant's fuel defaults. Opening a tab opens its table.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QTabWidget;

namespace torva::ui {
class GridTableView;
}

namespace torva::sales {

class TfrmSDSEvaluateParm : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmSDSEvaluateParm(QWidget* parent = nullptr);

    QTabWidget* pgcParm = nullptr;
    ui::GridTableView *gdtvNKF = nullptr, *gdtvFix = nullptr, *gdtvRate = nullptr, *gdtvOutCar = nullptr,
                      *gdtvDef = nullptr;
    db::Dataset qryNKF, qryFix, qryRate, qryOutCar, qryDef;
    db::Dataset qryPlants, qryMixes, qryGrades;

    void FormShow();
    void pgcParmChange(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
};

}  // namespace torva::sales
