#pragma once
// TfrmPmBanCheBang (搅拌车过磅作业): mixer trucks weighed on the plant's weighbridge (Pd_BanCheBang).
// The weighbridge's live reading is taken into a weighing as its gross weight when the loaded truck
// leaves and as its tare when it comes back; the truck's current trip fills sheet, trip, project,
// driver, standard tare and caked weight. Net weight, concrete weight and its volume follow at save.
#include "framework/forms/UbaseGrid.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace torva::lib {
class PondLink;
}
namespace torva::ui {
class DateEdit;
}

namespace torva::dispatch {

// Weighings of concrete: a cubic metre counts as 2400 kg.
inline constexpr double kConcreteKgPerM3 = 2400;

// The computed weights of a weighing: net of the truck once gross and tare are both taken, the
// concrete once the gross is (gross less standard tare and caked weight), and its volume.
struct WeighingResult {
    std::optional<double> carjzl, tzzl, tzhfl;
};
WeighingResult WeighingWeights(const QVariant& carzzl, const QVariant& carkzl, const QVariant& cbzzl,
                               const QVariant& jkzl);

class TfrmPmBanCheBang : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmPmBanCheBang(QWidget* parent = nullptr);
    ~TfrmPmBanCheBang() override;

    // Query panel
    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    QComboBox *cbbFactid = nullptr, *cbbGblx = nullptr;
    QLineEdit* edtCarid = nullptr;
    // Weighbridge
    QPushButton *btnOpen = nullptr, *btnClose = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    QLineEdit* edtPond = nullptr;  // the live reading
    // Edit panel
    ui::DbEdit *edtdjbh = nullptr, *edtcarid = nullptr;
    ui::DbLookupCombo *edtfactid = nullptr, *edtgblx = nullptr, *edtempid = nullptr;

    db::Dataset qryEmployee, qryFactory, qryType;

    lib::PondLink& pond() { return *pond_; }

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void spdClearClick() override;
    void spdAddClick() override;
    void qryMainBeforePost() override;
    void caridExit();
    void BitBtn1Click();  // 取车总重: the reading as gross weight
    void BitBtn2Click();  // 取空车重: the reading as tare weight
    void btnOpenClick();
    void btnCloseClick();

    // The weighbridge steps, on the shared link.
    void LoadPondSettings();
    void SetupPort();
    void OpenPort();
    void ClosePort();

private:
    void resetQueryDates();
    void takeReading(const char* weightField, const char* timeField);

    lib::PondLink* pond_;  // child
    bool listsOpened_ = false;
};

}  // namespace torva::dispatch
