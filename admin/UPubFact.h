#pragma once
// TfrmPubFact (厂别信息设置): the factories of the group in pub_factory, each with its company,
// its level (1 group headquarters, 2 subsidiary, 3 branch plant) and the servers of the direct
// transfer; the page 拌机耗用参数设置 keeps, per mixer of the current factory, how the consumption
// import reads the plant's mixer database (MM_UseParm). Connection strings are stored enciphered
// under the deployment key and shown with their password masked.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace torva::ui {
class DbComboBox;
class GridTableView;
}  // namespace torva::ui

namespace torva::admin {

class TfrmPubFact : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPubFact(QWidget* parent = nullptr);

    QTabWidget* pgcEdit = nullptr;
    QWidget* tsFactory = nullptr;
    QWidget* tsUseParm = nullptr;  // 拌机耗用参数设置
    ui::DbComboBox* cbbCompID = nullptr;
    ui::DbComboBox* cbbFactProp = nullptr;
    ui::GridTableView* gdtvUseParm = nullptr;
    QLineEdit* edtConStr = nullptr;
    QPushButton *btnParmAdd = nullptr, *btnParmEdit = nullptr, *btnParmDelete = nullptr;
    QPushButton *btnParmSave = nullptr, *btnParmCancel = nullptr;
    db::Dataset qryUseParm;
    ui::DataSource dsUseParm;

    void FormShow() override;
    void spdQueryClick() override;
    void qryMainBeforePost() override;
    void btnParmAddClick();
    void btnParmEditClick();
    void btnParmDeleteClick();
    void btnParmSaveClick();
    void btnParmCancelClick();
    void qryUseParmBeforePost();

    // The connection string as it is stored: "sb1:" + base64 of nonce and secretbox, under the key
    // file of the deployment. Without the key file both throw a RefusedError.
    static QString encipherConStr(const QString& plain);
    static QString decipherConStr(const QString& stored);
    // Password=... and Pwd=... values replaced by ******; unmasking takes them back from the
    // previous text where the edited text still shows the mask.
    static QString maskPassword(const QString& conStr);
    static QString unmaskPassword(const QString& edited, const QString& previous);
    static QString keyFilePath();

private:
    void showConStr();
    bool conStrEdited_ = false;
    QString shownPlain_;  // the current row's deciphered connection string
    QVariant editedBjno_;
};

}  // namespace torva::admin
