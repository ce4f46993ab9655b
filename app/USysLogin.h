#pragma once
// TfrmSysLogin: the login. The user picks the factory in the grid, types the user number and
// the password; "确定" sets the login period (SYS_CloseAccount), checks the user (SYS_users,
// rewriting a typed password as a hash), fills the data module's login state and remembers the
// factory in sys.ini (DBLINK/DEF_FACTID). Reads pub_factory and SYS_CloseAccount.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace torva::db {
class Dataset;
}
namespace torva::ui {
class GridTableView;
}
namespace torva::core {
class Tdm;
}

namespace torva::app {

class TfrmSysLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSysLogin(core::Tdm& dm, QWidget* parent = nullptr);
    ~TfrmSysLogin() override;

    // Set when the user cancelled the first login: the caller ends the program.
    bool QuitProgram = false;
    // The factory of the last login, from sys.ini.
    QString LastFactID;

    QLabel* img2 = nullptr;
    ui::GridTableView* dbgrd1 = nullptr;
    QLineEdit* edtUser = nullptr;
    QLineEdit* edtPwd = nullptr;
    QDateEdit* dtpDate = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QComboBox* cbxAccount = nullptr;

    db::Dataset* qryFact = nullptr;
    db::Dataset* loginqry = nullptr;
    db::Dataset* qryAccount = nullptr;

    void FormShow();
    void btnOKClick();
    void btnCancelClick();

    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void login();
    void centre();

    core::Tdm& dm_;
    bool ownsIni_ = false;
};

}  // namespace torva::app
