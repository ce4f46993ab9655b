#pragma once
// TfrmReduceDlg (资产减少-编辑): the editing dialog of a disposal record, over the list screen's own
// current row (Am_Reduce): the card, date, kind (其他减少 or 盘亏, the latter naming its stock-take),
// amount, the persons handling and supervising, and the reason. TfrmAmScrapDlg (资产报废-编辑) and
// TfrmAmForSalesDlg (资产出售) are the same dialog without kind and stock-take, their kind fixed by
// their list screen. OK saves the row and the card's disposal in one transaction.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QToolButton;

namespace torva::ui {
class DataSource;
class DbComboBox;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::assets {

// The captions of one kind of disposal screen and the kind its records get.
struct AmDisposalTexts {
    const char16_t* listCaption;
    const char16_t* dialogCaption;
    const char16_t* dateCaption;
    const char16_t* moneyCaption;
    const char16_t* manCaption;
    const char16_t* reasonCaption;
    const char16_t* kind;  // written on every save; empty: chosen in the dialog
};
extern const AmDisposalTexts kReduceTexts, kScrapTexts, kSalesTexts;

class TfrmReduceDlg : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    // row: the list's main query, appended (mode 1) or put into edit (mode 2) by the list.
    TfrmReduceDlg(QWidget* parent, db::Dataset& row, int mode);

    db::Dataset& qryMain;
    int mode;
    db::Dataset qryEmployee, qryCards;
    ui::DataSource* dsMain = nullptr;
    ui::DbComboBox* cbKind = nullptr;
    ui::DbLookupCombo *cbCardName = nullptr, *cbCLManName = nullptr, *cbSHManName = nullptr;
    QToolButton *btnFaCode = nullptr, *btnDJBH = nullptr, *btnCLMan = nullptr, *btnSHMan = nullptr;

    virtual void FormShow();
    void btnOKClick() override;
    void btnCancelClick() override;
    virtual void FaCodePropertiesButtonClick();
    virtual void DJBHPropertiesButtonClick();
    virtual void CLManPropertiesButtonClick();
    virtual void SHManPropertiesButtonClick();

protected:
    TfrmReduceDlg(QWidget* parent, db::Dataset& row, int mode, const AmDisposalTexts& texts);
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

class TfrmAmScrapDlg : public TfrmReduceDlg {
    Q_OBJECT
public:
    TfrmAmScrapDlg(QWidget* parent, db::Dataset& row, int mode);

protected:
    TfrmAmScrapDlg(QWidget* parent, db::Dataset& row, int mode, const AmDisposalTexts& texts);
};

class TfrmAmForSalesDlg : public TfrmAmScrapDlg {
    Q_OBJECT
public:
    TfrmAmForSalesDlg(QWidget* parent, db::Dataset& row, int mode);
};

}  // namespace torva::assets
