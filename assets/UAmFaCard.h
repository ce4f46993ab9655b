#pragma once
// TfrmAmFaCard (资产卡片): the depreciation data of one asset card of the login company, computed
// and stamped with the posting date when the dialog saves; the page 资产信息 shows the card's own
// data (vam_Card) and photo read-only. Mode '1' posts the card, mode '2' only shows it.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QComboBox;
class QTabWidget;

namespace torva::ui {
class DataSource;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::assets {

// What a method gives for value v, residual rate r (percent) and service life n: the yearly and
// monthly rates (percent for method '1', fractions for '3' and the others), the depreciation per
// unit of work (method '2') and the monthly amount. Methods other than '2' need a whole service
// life of at least 1, method '2' a total workload above 0; an empty method is refused.
struct Depreciation {
    QVariant yearDepr, mDeprRate, unitDepr;
    double monthly = 0;
};
Depreciation computeDepreciation(const QString& method, double v, double r, double n, double sumUse,
                                 double mUse);

class TfrmAmFaCard : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmAmFaCard(QWidget* parent = nullptr);

    // Set by the caller before FormShow: the card's number and the mode ('1' edit, '2' view).
    QString faCode;
    QString mode = QStringLiteral("2");

    db::Dataset qryMain, qryView, qryCurrency, qryMethod;
    ui::DataSource* dsMain = nullptr;
    ui::DataSource* dsView = nullptr;
    QTabWidget* pgcCard = nullptr;
    QWidget* tsDepr = nullptr;
    ui::DbLookupCombo* cbDeprMethod = nullptr;

    virtual void FormShow();
    void btnOKClick() override;
    virtual void qryMainBeforePost();
    virtual void DeprMethodPropertiesValidate();
    virtual void SalRatePropertiesValidate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace torva::assets
