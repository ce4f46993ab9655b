#pragma once
// TfrmVfSbYpbyNew (设备预排保养新增): the small dialog in which the user picks a factory and a
// month (yyyyMM) for the maintenance plan and the drivers' fuel bonus. FactID and YearMonth stay
// empty when it is cancelled.
#include "framework/forms/UBaseSDI.h"

class QComboBox;

namespace torva::fleet {

class TfrmVfSbYpbyNew : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmVfSbYpbyNew(QWidget* parent = nullptr);

    QString Purpose;    // set by the caller; any text makes the caption "选择厂别、年月"
    QString FactID;     // the chosen factory's code
    QString YearMonth;  // the chosen month

    QComboBox* cbbFactory = nullptr;
    QComboBox* cbbMonth = nullptr;

    void FormShow();
    void btnOKClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace torva::fleet
