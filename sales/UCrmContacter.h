#pragma once
// TfrmCrmContacter (联系人管理): the contact persons of the customers (CRM_Contact) on four pages
// (基本信息, 联系信息, 工作信息, 其他), and on the page 关系人 the grid of their relatives
// (CRM_ContactA), edited in place with a new-item row.
#include "framework/forms/UbaseGrid.h"

class QTabWidget;

namespace torva::ui {
class GridTableView;
}

namespace torva::sales {

class TfrmCrmContacter : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmCrmContacter(QWidget* parent = nullptr);

    QTabWidget* pgcContact = nullptr;
    QWidget *tsBase = nullptr, *tsLink = nullptr, *tsWork = nullptr, *tsOther = nullptr;
    QWidget* tsRelation = nullptr;  // 关系人
    ui::DbEdit *dbedtCtNo = nullptr, *dbedtName = nullptr, *dbedtCardNO = nullptr, *dbedtHomeold = nullptr;
    ui::DbEdit* dbedtSchool = nullptr;
    ui::DbComboBox *dbcbbSex = nullptr, *dbcbbFolk = nullptr, *dbcbbPolitics = nullptr,
                   *dbcbbBelief = nullptr;
    ui::DbComboBox* dbcbbMarriage = nullptr;
    ui::DbDateEdit* dbdtBirthday = nullptr;
    ui::DbEdit *dbedtPhone = nullptr, *dbedtTel = nullptr, *dbedtFax = nullptr, *dbedtQQ = nullptr;
    ui::DbEdit *dbedtMsn = nullptr, *dbedtEmail = nullptr, *dbedtZipcode = nullptr, *dbedtAddr = nullptr;
    ui::DbEdit *dbedtCustID = nullptr, *dbedtCustName = nullptr, *dbedtDuty = nullptr;
    ui::DbEdit *dbedtLike = nullptr, *dbedtSpecial = nullptr, *dbedtHealth = nullptr;
    ui::GridTableView* gdtvContactA = nullptr;

    db::Dataset qryContactA;  // relatives of the current contact

    void spdSaveClick() override;
    void spdCancelClick() override;

private:
    void postRelative();
    void showNoRelatives();
};

}  // namespace torva::sales
