#pragma once
// TfrmPubCard (刷卡卡片设置): the drivers' swipe cards (pub_card): card number, vehicle and the
// driver, chosen by name from the employed drivers of hr_employee.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class DbLookupCombo;
}

namespace torva::admin {

class TfrmPubCard : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPubCard(QWidget* parent = nullptr);

    db::Dataset qryDriverLookup;
    QString DriverSQL;  // the driver lookup's statement, set on show
    ui::DbLookupCombo* cbbempid = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
};

}  // namespace torva::admin
