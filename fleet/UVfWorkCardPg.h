#pragma once
// TfrmVfWorkCardPg (工时卡评估): the work cards with the assessment of their lines, typed in the
// line grid; its delete removes a card's assessment and keeps the card.
#include "fleet/UVfWorkCard.h"

namespace torva::fleet {

class TfrmVfWorkCardPg : public TfrmVfWorkCard {
    Q_OBJECT
public:
    explicit TfrmVfWorkCardPg(QWidget* parent = nullptr);

    void spdDeleteClick() override;
    void spdDEditClick() override;
    void spdDSaveClick() override;
    void spdDCancelClick() override;
};

}  // namespace torva::fleet
