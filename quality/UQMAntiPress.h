#pragma once
// TfrmQMAntiPress (混凝土抗压试验): the cube compressive test of a registered specimen group
// (QS_KYSY), the tests of one test date. Enter in the third load runs the load rule: the load
// result from the loads within 15 % of the middle one, the mean strength on the cube's face, the
// strength converted to the 150 mm cube and its percentage of the design grade.
#include "quality/UQMconcreteBase.h"

#include <array>

namespace torva::quality {

// The design strength of a grade text: the number after its leading letters (C30 → 30, C100 →
// 100, C7.5 → 7.5). A grade without that number throws the library's conversion error.
long double gradeStrength(const QString& grade);

class TfrmQMAntiPress : public TfrmQMconcreteBase {
    Q_OBJECT
public:
    explicit TfrmQMAntiPress(QWidget* parent = nullptr);

    ui::DbEdit* edtBGBH = nullptr;
    ui::DbDateEdit *dtpSYRQ = nullptr, *dtpQYRQ = nullptr;
    ui::DbEdit* lkpDemoNO = nullptr;
    QToolButton* lkpDemoNOButton = nullptr;
    ui::DbComboBox* cbbLQ = nullptr;
    std::array<ui::DbEdit*, 3> HZ{};
    ui::DbEdit *PJHZ = nullptr, *QDDBZ = nullptr, *ZHBZQD = nullptr, *DDSJQD = nullptr;
    ui::DbComboBox *cbbJCFF = nullptr, *cbbYPCQ = nullptr, *cbbYPCH = nullptr, *cbbJYSB = nullptr;
    ui::DbLookupCombo *lkpJCR = nullptr, *lkpUSR = nullptr, *lkpshry = nullptr;

    void spdAddClick() override;
    void lkpDemoNOPropertiesButtonClick() { pickSpecimen(true); }
    void HZ3KeyDown();
};

}  // namespace torva::quality
