#pragma once
// TfrmQMtestBom (试配记录): a laboratory trial mix (QS_BOM_test) with its lines of tested
// raw-material batches (QS_BOMb_test), imported from the tests of a period; "转为标准配合比" makes
// it the standard mix of its factory (QM_Test2Bom).
#include "quality/UQMconcreteBase.h"

namespace torva::quality {

class TfrmQMtestBom : public TfrmQMconcreteBase {
    Q_OBJECT
public:
    explicit TfrmQMtestBom(QWidget* parent = nullptr);

    db::Dataset qryStrength, qryFactory, qryDetail;
    ui::GridTableView* gdtvDetail = nullptr;
    ui::DateEdit *dtpBdate = nullptr, *dtpEdate = nullptr;  // the import period
    QToolButton *btn1 = nullptr, *btnToBom = nullptr;
    ui::DbLookupCombo *cbbstrength = nullptr, *cbbfactid = nullptr;
    ui::DbLookupCombo *lkpSYRY = nullptr, *lkpJSRY = nullptr, *lkpSHRY = nullptr;

    void FormShow() override;
    void spdAddClick() override;
    void spdSaveClick() override;
    void spdCancelClick() override;
    void btn1Click();  // 导入原材试验记录
    void btnToBomClick();

protected:
    void afterQuery() override;
};

}  // namespace torva::quality
