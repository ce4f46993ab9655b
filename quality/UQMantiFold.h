#pragma once
// TfrmQMantiFold (混凝土抗折试验): the flexural test of a registered specimen group (QS_KZSY), on
// the menu node's query. The report number is typed, as no numbering rule draws it; the results
// group is shown read-only and nothing computes it.
#include "quality/UQMconcreteBase.h"

namespace torva::quality {

class TfrmQMantiFold : public TfrmQMconcreteBase {
    Q_OBJECT
public:
    explicit TfrmQMantiFold(QWidget* parent = nullptr);

    ui::DbEdit* edtBGBH = nullptr;
    ui::DbDateEdit* dtpQYRQ = nullptr;
    ui::DbEdit* lkpDemoNO = nullptr;
    QToolButton* lkpDemoNOButton = nullptr;
    ui::DbLookupCombo *lkpSYRY = nullptr, *lkpJSRY = nullptr, *lkpSHRY = nullptr;

    void lkpDemoNOPropertiesButtonClick() { pickSpecimen(false); }
};

}  // namespace torva::quality
