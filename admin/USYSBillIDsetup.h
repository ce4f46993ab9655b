#pragma once
// TfrmSYSBillIDsetup (单据编码设置): the numbering rules of the documents in SYS_MaxNo, one row per
// numbering key, from which CreateMaxNo builds the numbers. The format list offers the formats
// that the filled date column, factory column and prefix allow; a rule whose table or field is
// not a plain name, or whose serial is longer than 5 digits, is not stored.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;

namespace torva::ui {
class DbComboBox;
class DbEdit;
}  // namespace torva::ui

namespace torva::admin {

class TfrmSYSBillIDsetup : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmSYSBillIDsetup(QWidget* parent = nullptr);

    QLineEdit* edtfrmcaption = nullptr;  // query panel: 模块名称
    ui::DbEdit *ffrmcaption = nullptr, *ftbname = nullptr, *ffldname = nullptr, *fprefix = nullptr;
    ui::DbEdit *flshlen = nullptr, *ffldate = nullptr, *ffldfactid = nullptr;
    ui::DbComboBox *fidformat = nullptr, *fdateType = nullptr;

    void spdQueryClick() override;
    void spdAddClick() override;
    void spdSaveClick() override;
    void flshlenExit();
    void fidformatDropDown();

    // The formats a rule may take, by which of date column, factory column and prefix it names.
    static QStringList formatsFor(bool dateColumn, bool factoryColumn, bool prefix);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Why the row being edited may not be stored; empty when it may.
    QString ruleRefusal();
};

}  // namespace torva::admin
