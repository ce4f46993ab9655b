#pragma once
// TfrmMMbuyConfirm (采购审核): approves raw-material purchase orders by ticking 审核 in the list;
// the tick is stored at once. Only approved orders that are not closed reach the intakes.
#include "materials/UMMbuyFlags.h"

namespace torva::materials {

class TfrmMMbuyConfirm : public TfrmMMbuyFlags {
    Q_OBJECT
public:
    explicit TfrmMMbuyConfirm(QWidget* parent = nullptr);

    void colChkPropertiesEditValueChanged();

protected:
    void flagChanged(const QString& field) override;
};

}  // namespace torva::materials
