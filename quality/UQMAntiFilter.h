#pragma once
// TfrmQMAntiFilter (混凝土抗渗试验): the impermeability test of a registered specimen group
// (QS_KSSY), the tests of one test date, with its pressure log (QS_KSSY_SYJL): the water
// pressures applied, the seepage seen, the person on duty and the time (HH:MM), line by line.
// Log lines are posted through the log's navigator for a saved report only, numbered from 1
// within the report, and deleted with the report.
#include "quality/UQMconcreteBase.h"

#include <functional>

namespace torva::ui {
class DbNavigator;
class GridTableView;
}  // namespace torva::ui

namespace torva::quality {

class TfrmQMAntiFilter : public TfrmQMconcreteBase {
    Q_OBJECT
public:
    explicit TfrmQMAntiFilter(QWidget* parent = nullptr);

    ui::DbEdit* edtBGBH = nullptr;
    ui::DbDateEdit *dtpQYRQ = nullptr, *dtpJYRQ = nullptr, *dtpCXRQ = nullptr;
    ui::DbEdit* lkpDemoNO = nullptr;
    QToolButton* lkpDemoNOButton = nullptr;
    ui::DbComboBox *cbbLQ = nullptr, *cbbKSBH = nullptr, *cbbJYYJ = nullptr, *cbbJYSB = nullptr;
    ui::DbLookupCombo *lkpJYR = nullptr, *lkpUSR = nullptr, *lkpCHK_MAN = nullptr;

    db::Dataset qryKSSYJL;  // the pressure log of the report shown
    ui::GridTableView* tvKSSYJL = nullptr;
    ui::DbNavigator* navKSSYJL = nullptr;

    // Runs after a new line's id is drawn and before the line is written; another station may
    // take the same id in between (tests stand in for it here).
    std::function<void(const QString& bgbh, int id)> lineIdDrawn;

    void FormCreate() override;
    void FormShow() override;
    void spdAddClick() override;
    void spdSaveClick() override;
    void spdDeleteClick() override;
    void spdCancelClick() override;
    void lkpDemoNOPropertiesButtonClick() { pickSpecimen(false); }
    void qryKSSYJLBeforePost();
    void dtpQYRQChange() {}

protected:
    void afterQuery() override;

private:
    void openLog();
    QString reportShown();
    bool reportStored(const QString& bgbh);
    void insertLine();
    bool lineWritten_ = false;
};

}  // namespace torva::quality
