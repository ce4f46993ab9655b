#pragma once
// TfrmDBbackUp (数据库备份与恢复): backs up the system or the business database to a file on this
// workstation, or restores it from one after asking; a restore closes the program's connections,
// replaces the database and opens them again, keeping the login.
#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace torva::admin {

class TfrmDBbackUp : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDBbackUp(QWidget* parent = nullptr);

    QRadioButton *rdSys = nullptr, *rdBiz = nullptr;
    QTabWidget* pgcMain = nullptr;
    QLineEdit *edtDBName1 = nullptr, *edtPath1 = nullptr, *edtDBName2 = nullptr, *edtPath2 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    virtual void FormShow();
    virtual void rdSysClick();
    virtual void rdBizClick();
    virtual void Button2Click();       // 确定 of the backup
    virtual void Button1Click();       // 确定 of the restore
    virtual void SpeedButton1Click();  // ... beside 备份到路径
    virtual void SpeedButton2Click();  // ... beside 从备份文件

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseDatabase();
    bool shown_ = false;
};

}  // namespace torva::admin
