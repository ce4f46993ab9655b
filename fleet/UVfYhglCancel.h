#pragma once
// TfrmVfYhglCancel (取消节油奖金结算): undoes the post (取消抛转) or the settlement (取消结算) of a
// drivers' fuel-bonus month of a factory on the server (PVf_CalcOilBouns flags 5 and 6). The dialog
// stays open until 关闭窗口 closes it.
#include "framework/forms/UBaseSDI.h"

class QComboBox;
class QPushButton;

namespace torva::fleet {

class TfrmVfYhglCancel : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmVfYhglCancel(QWidget* parent = nullptr);

    QComboBox *cbbFactory = nullptr, *cbbMonth = nullptr;
    QPushButton* BitBtn1 = nullptr;  // 取消结算(&X); btnOK is 取消抛转(&E), btnCancel 关闭窗口(&C)

    virtual void FormShow();
    void btnOKClick() override;
    virtual void BitBtn1Click();  // 取消结算(&X)
    // Asks, then runs PVf_CalcOilBouns with the chosen factory and month and the flag.
    void ExecOperator(int flag);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace torva::fleet
