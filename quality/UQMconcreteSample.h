#pragma once
// TfrmQMconcreteSample (混凝土取样记录): the register of the concrete specimen groups the
// laboratory takes (QS_HNTQYJL), the groups of one sampling day. A group is taken against a task
// sheet of its task-sheet date not yet confirmed as shipped (pd_shiph) and copies the sheet's
// project data; the test screens then pick it.
#include "quality/UQMconcreteBase.h"

namespace torva::quality {

class TfrmQMconcreteSample : public TfrmQMconcreteBase {
    Q_OBJECT
public:
    explicit TfrmQMconcreteSample(QWidget* parent = nullptr);

    ui::DbEdit* edtDemoNo = nullptr;
    ui::DbDateEdit *dtpQYRQ = nullptr, *dtpQYSJ = nullptr, *dtpPHRQ = nullptr;
    ui::DbEdit* btnShipid = nullptr;
    QToolButton* btnShipidButton = nullptr;
    ui::DbComboBox *cbbSKCC = nullptr, *cbbJBJ = nullptr;
    ui::DbLookupCombo *lkpSKZZ = nullptr, *lkpQYRY = nullptr, *lkpUSR = nullptr, *lkpCHK_MAN = nullptr;

    void spdAddClick() override;
    void btnShipidPropertiesButtonClick();
};

}  // namespace torva::quality
