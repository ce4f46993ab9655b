#pragma once
// TfrmCRMcust (客户信息设置): the sales department keeps its customers in crm_customer, each with
// its salesman from the employees marked isSaler, and sees the customer's sales and collections
// per month (crm_CustomerA, written by the receivables side) on the page 销售收款明细. The short
// name follows the long name when the user leaves it. The customer screens share the short-name
// rule, the edit-block layout and the delete of a document with its details declared here.
#include "framework/forms/UbaseGrid.h"

class QTabWidget;

namespace torva::ui {
class EditorGrid;
class GridTableView;
}  // namespace torva::ui

namespace torva::sales {

// The short name a long name gives: its beginning, at most 8 bytes of GBK text, never half a
// character.
QString crmShortName(const QString& longName);

// The customer screens' edit blocks: labelled editors in rows of two label-editor pairs on page,
// each named after its field.
ui::EditorGrid crmEditorBlock(QWidget* page, ui::DataSource& source);

// A CRM document's details go with its delete, which the base delete runs after its level guard
// and question: each statement, with the header row's keyField bound as :key, runs after the row's
// own delete in the same transaction on the business connection, so a failure (shown by the
// handler as "产生异常:" + message, a refusal as its own text) keeps the row and every detail.
void crmDeleteDetails(db::Dataset& header, const QString& keyField, const std::vector<QString>& statements);

class TfrmCRMcust : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmCRMcust(QWidget* parent = nullptr);

    ui::DbEdit *dbedtCustid = nullptr, *dbedtLongname = nullptr, *dbedtShortname = nullptr;
    ui::DbComboBox *dbcbbCustType = nullptr, *dbcbbCrlevel = nullptr;
    ui::DbLookupCombo* dblcbEmpid = nullptr;
    ui::DbEdit *dbedtTel = nullptr, *dbedtFax = nullptr, *dbedtAddr = nullptr, *dbedtContack = nullptr;
    ui::DbEdit* dbedtCmotel = nullptr;
    ui::DbCheckBox* dbchkUseing = nullptr;
    QTabWidget* pgcDetail = nullptr;
    QWidget* tsCustA = nullptr;  // 销售收款明细
    ui::GridTableView* gdtvCustA = nullptr;

    db::Dataset qrySaler;
    db::Dataset qryCustA;  // lines of the current customer

    void spdQueryClick() override;
    void spdAddClick() override;
    // Leaving the long name while the row is edited sets the short name from it.
    void dbedtLongnameExit();
};

}  // namespace torva::sales
