#pragma once
// TfrmMMbuyClose (采购结案): closes approved raw-material purchase orders by ticking 结案 in the
// list, which withdraws them from the intakes. An unapproved order is not closed; its approval
// can be ticked here too and is stored with the toolbar's save.
#include "materials/UMMbuyFlags.h"

namespace torva::materials {

inline constexpr char16_t kCloseUnapproved[] = u"该订单尚未审核，无法结案！";

class TfrmMMbuyClose : public TfrmMMbuyFlags {
    Q_OBJECT
public:
    explicit TfrmMMbuyClose(QWidget* parent = nullptr);

    void colClosePropertiesEditValueChanged();

protected:
    void flagChanged(const QString& field) override;
};

}  // namespace torva::materials
