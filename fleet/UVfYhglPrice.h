#pragma once
// TfrmVfYhglPrice (油品单价录入): the fuel prices of each factory, supplier and fuel from a date on
// (Vf_Yhgl_Price), the fuel types (code list 油品编码) and the refuellers with their fuel, supplier
// and factory (code list 加油工编码), each on its own page and edited in its grid.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QComboBox;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class DateEdit;
class GridTableView;
}  // namespace torva::ui

namespace torva::fleet {

class TfrmVfYhglPrice : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmVfYhglPrice(QWidget* parent = nullptr);

    db::Dataset qryPrice;                          // prices found by the filters
    db::Dataset qryYpbm;                           // fuel types of the company
    db::Dataset qryJyg;                            // refuellers of the company
    db::Dataset qryFactory, qrySupplier, qryFuel;  // the names shown beside the codes
    ui::GridTableView *btvDtlPrice = nullptr, *btvYpbm = nullptr, *btvJyg = nullptr;
    QTabWidget* pgcMain = nullptr;
    QComboBox *cbbFactory = nullptr, *cbbSupplier = nullptr, *cbbFuel = nullptr;
    ui::DateEdit* dtGyrq = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // 查询(&Q)

    // Published handlers.
    void FormShow();
    void SpeedButton1Click();  // 查询(&Q)
    void qryPriceBeforePost();
    void qryYpbmBeforePost();
    void qryJygBeforePost();
    void btvDtlPriceColumn1PropertiesButtonClick();  // factory of a price
    void btvDtlPriceColumn3PropertiesButtonClick();  // supplier of a price
    void btvDtlPriceColumn7PropertiesButtonClick();  // fuel of a price
    void cxGridDBColumn1PropertiesButtonClick();     // fuel of a refueller
    void cxGridDBColumn3PropertiesButtonClick();     // supplier of a refueller
    void cxGridDBColumn5PropertiesButtonClick();     // factory of a refueller

    // The factory, supplier or fuel dialog of the company; unless cancelled the query is put into
    // edit and its field receives the chosen code.
    bool SelectFactory(db::Dataset& query, const QString& field);
    bool SelectGycs(db::Dataset& query, const QString& field);
    bool SelectYpbm(db::Dataset& query, const QString& field);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void stampCodeRow(db::Dataset& query, const QString& ctype);
    void showNames();
    bool shown_ = false;
};

}  // namespace torva::fleet
