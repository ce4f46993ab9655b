#pragma once
// TfrmQMmaterialSample (原材取样记录): the laboratory's register of the raw-material samples it
// takes (QS_YCQYJL), the samples of one day. A sample answers a test request of the raw-material
// side (QS_SYWTD, with the material kind from MM_Material and the supplier from SCM_Supplyer) and
// is then tested on the test screen of its kind.
#include "framework/forms/UbaseGrid.h"

class QToolButton;

namespace torva::ui {
class DateEdit;
}

namespace torva::quality {

class TfrmQMmaterialSample : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmQMmaterialSample(QWidget* parent = nullptr);

    ui::DateEdit* bdate = nullptr;
    ui::DbEdit* dbedtDemoNo = nullptr;
    ui::DbDateEdit *dbdtQYRQ = nullptr, *dbdtWTRQ = nullptr;
    ui::DbEdit* btnWtbh = nullptr;
    QToolButton* btnWtbhButton = nullptr;
    ui::DbComboBox* dbcbbmatType = nullptr;
    ui::DbLookupCombo *dblcbQYR = nullptr, *dblcbJLR = nullptr;
    ui::DbCheckBox* dbchkisDemo = nullptr;

    db::Dataset qryEmployee;  // employed staff who are not drivers

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void btnWtbhPropertiesButtonClick();
};

}  // namespace torva::quality
