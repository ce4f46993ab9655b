#pragma once
// TfrmDBlink: the connection dialog. The user types the server (empty or a folder for the
// embedded databases, host[:port] for a server), the two database names, the login and the
// password; "测试链接" tries the system database, "确定" writes the values to sys.ini.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace torva::core {

class Tdm;

class TfrmDBlink : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDBlink(Tdm& dm, QWidget* parent = nullptr);
    bool Confirmed = false;

    QLineEdit* edtIP = nullptr;
    QLineEdit* edtsys = nullptr;
    QLineEdit* edtBIZ = nullptr;
    QLineEdit* edtUserid = nullptr;
    QLineEdit* edtPwd = nullptr;
    QPushButton* btnTest = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void FormShow();
    void btnTestClick();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Tdm& dm_;
};

}  // namespace torva::core
