#pragma once
// TfrmFIAccountItems (会计科目): the accountants keep the login company's chart of accounts in
// FI_AccountItems, one page per account type, each page showing the accounts of its type as a
// tree of codes under their parent accounts (UPID). An account that has sub-accounts or that a
// voucher word's rule (FI_VoucherNumber) names is not deleted.
#include "framework/forms/Ubase.h"

class QSplitter;
class QTabWidget;

namespace torva::ui {
class DbTreeView;
}

namespace torva::finance {

class TfrmFIAccountItems : public forms::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmFIAccountItems(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;  // 资产, 负债, 权益, 成本, 损益
    QSplitter* splMain = nullptr;
    ui::DbTreeView* tvAccounts = nullptr;
    QWidget* pnlEdit = nullptr;
    ui::DbEdit *dbedtAcid = nullptr, *dbedtUPID = nullptr, *dbedtAcname = nullptr, *dbedtZjdm = nullptr;
    ui::DbEdit* dbedtUnitID = nullptr;
    ui::DbLookupCombo* dblcbOrientation = nullptr;
    ui::DbMemo* dbmmoRemark = nullptr;

    // The type of the page shown: '1' … '5'.
    QString AccountType = QStringLiteral("1");

    void spdAddClick() override;
    void spdQueryClick() override;
    void spdDeleteClick() override;
    virtual void PageControl1Change();
    virtual void btnListClick();

private:
    void LoadAccounts();
    void ClearFlags();
};

}  // namespace torva::finance
