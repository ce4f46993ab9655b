#pragma once
// TfrmARcheckBill (商品砼对账单): the statement of account of a contract for a period. The list
// holds the login company's contracts with task sheets delivered in the period, one row each;
// a double click on one fills the statement (AR_ShipCheckList: the sheets, AR_ShipCheckGroup:
// their totals per grade and unit price) and shows it in the template chosen in the report box.
#include "framework/forms/UbaseGrid.h"

namespace torva::ui {
class DateEdit;
}

namespace torva::sales {

class TfrmARcheckBill : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmARcheckBill(QWidget* parent = nullptr);

    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    db::Dataset qryVar;    // username, factid, bdate, edate of the statement
    db::Dataset qryList;   // AR_ShipCheckList
    db::Dataset qryGroup;  // AR_ShipCheckGroup

    void FormShow() override;
    void spdQueryClick() override;
    void spdPreviewClick() override;
    void spdPrintClick() override;
    // Fills the statement of the current contract and shows it.
    void gdtvDblClick();
    // Ctrl+A (character 1) with a template chosen opens it in the designer; true when taken.
    bool gdtvKeyPress(QChar key);

    // The report's datasets: the contracts, the variables, the sheets and their totals.
    forms::GridReportSource statementSource();

private:
    bool fillStatement();
};

}  // namespace torva::sales
