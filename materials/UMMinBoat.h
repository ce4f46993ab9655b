#pragma once
// TfrmMMinBoat (船运进货作业): ship intakes (MM_IMP type '02') of a date range, one line per ship
// or barge. The stored net is the delivery-note quantity times the factor (discount), worked out
// again at every line save; a factor that is empty or 0 is refused there.
#include "materials/UMMimpBase.h"

namespace torva::materials {

inline constexpr char16_t kShipLineIncomplete[] = u"【库别代号、船牌号、发货单号、发货单数量】都不可为空!";
inline constexpr char16_t kShipFactorMissing[] = u"【折扣】不可为空或0!";

class TfrmMMinBoat : public TfrmMMimpBase {
    Q_OBJECT
public:
    explicit TfrmMMinBoat(QWidget* parent = nullptr);

    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdEditClick() override;
    void spdDeleteClick() override;
    void gdtvCellClick() override;
    void colStkidPropertiesChange();

protected:
    void lineBeforePost() override;

private:
};

}  // namespace torva::materials
