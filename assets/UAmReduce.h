#pragma once
// TfrmAmReduce (资产减少): the login company's disposal records (Am_Reduce) of every kind except
// 报废, edited in TfrmReduceDlg. Saving a record disposes its card (DeleteFlag '1'), deleting it
// makes the card active again; both in one transaction with the record.
#include "framework/forms/UbaseGrid.h"

#include <memory>

class QCheckBox;

namespace torva::ui {}

namespace torva::assets {

class AmCardPanel;
class TfrmReduceDlg;
struct AmDisposalTexts;

class TfrmAmReduce : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmAmReduce(QWidget* parent = nullptr);

    db::Dataset qryEmployee, qryCardNames;
    forms::DateRange filter;  // dtFrom, dtTo, edtCard
    QCheckBox *chkListOnly = nullptr, *chkWithList = nullptr;
    AmCardPanel* pnlCard = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void qryMainBeforePost() override;
    void qryMainAfterPost() override;
    virtual void qryMainBeforeDelete();
    virtual void qryMainAfterDelete();
    virtual void cxDBImage1DblClick();

protected:
    TfrmAmReduce(QWidget* parent, const AmDisposalTexts& texts);
    // The editing dialog of this kind over the list's current row.
    virtual std::unique_ptr<TfrmReduceDlg> makeDialog(int mode);
    // The list's kind condition.
    virtual QString kindFilter() const;
    const AmDisposalTexts& texts;
};

// TfrmAmScrap (资产报废): the scrapping records, kind 报废, edited in TfrmAmScrapDlg.
class TfrmAmScrap : public TfrmAmReduce {
    Q_OBJECT
public:
    explicit TfrmAmScrap(QWidget* parent = nullptr);

protected:
    TfrmAmScrap(QWidget* parent, const AmDisposalTexts& texts);
    std::unique_ptr<TfrmReduceDlg> makeDialog(int mode) override;
    QString kindFilter() const override;
};

// TfrmAmForSales (资产出售): the sales, kind 出售, edited in TfrmAmForSalesDlg.
class TfrmAmForSales : public TfrmAmScrap {
    Q_OBJECT
public:
    explicit TfrmAmForSales(QWidget* parent = nullptr);

protected:
    std::unique_ptr<TfrmReduceDlg> makeDialog(int mode) override;
    QString kindFilter() const override;
};

}  // namespace torva::assets
