#pragma once
// TfrmSYSedtPwd: the logged-in user changes the password: the old one, the new one twice.
// Reads and writes SYS_users.Password (an Argon2id hash).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace torva::core {
class Tdm;
}

namespace torva::app {

class TfrmSYSedtPwd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSYSedtPwd(core::Tdm& dm, QWidget* parent = nullptr);

    QLabel* lblEmpid = nullptr;
    QLineEdit* edtoldpsd = nullptr;
    QLineEdit* edtnewpsd1 = nullptr;
    QLineEdit* edtnewpsd2 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;

    void btn1Click();  // 确定
    void btn2Click();  // 取消

private:
    void changePassword();

    core::Tdm& dm_;
};

}  // namespace torva::app
