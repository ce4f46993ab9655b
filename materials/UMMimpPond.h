#pragma once
// TfrmMMimpPond (磅房进货作业): truck intakes (MM_IMP type '01') of a day, one line per truck,
// gross and tare taken from the live reading of the plant's weighbridge. The stored net is gross
// less the deduction less the tare (less nothing while the tare is empty), worked out again at
// every line save whatever the buttons left on screen.
#include "materials/UMMimpBase.h"

class QLabel;
class QPushButton;

namespace torva::lib {
class PondLink;
}

namespace torva::materials {

inline constexpr char16_t kTruckLineIncomplete[] =
    u"【库别代号、车辆总重、车牌号、发货单号、发货单数量】都不可为空！";
inline constexpr char16_t kOrderApprovedNoDelete[] = u"订单已审核，不可删除！";

class TfrmMMimpPond : public TfrmMMimpBase {
    Q_OBJECT
public:
    explicit TfrmMMimpPond(QWidget* parent = nullptr);
    ~TfrmMMimpPond() override;

    ui::DateEdit* dtpDate = nullptr;
    QLabel* lblshow = nullptr;  // the live reading
    QPushButton *btnOpen = nullptr, *btnClose = nullptr;
    lib::PondLink* pond = nullptr;  // child

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
    void gdtvCellClick() override;
    void dtvColumn1PropertiesButtonClick();  // silo pick of a line
    void colRecQtyPropertiesButtonClick();   // gross
    void colCarQtyPropertiesButtonClick();   // tare
    void colFactqtyPropertiesButtonClick();  // net
    void btnOpenClick();
    void btnCloseClick();
    void MSComm1Comm(const QString& reading);
    void FormClose() override;

    // The weighbridge's own steps, as the reader of every weighing screen has them.
    bool LoadPondSettings();
    void SetupPort();
    bool OpenPort();
    void ClosePort();

protected:
    void lineBeforePost() override;

private:
    QString reading() const;
    void applyWeightEditing();

    bool weightsTyped_ = false;  // MM_EDIT_POND, read on show
};

}  // namespace torva::materials
