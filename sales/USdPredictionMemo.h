#pragma once
// TfrmSdPredictionMemo (请填写意见): the rejection of a case asks for the evaluator (an employee)
// and the opinion; OK keeps both, Cancel asks before it gives up.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QComboBox;
class QPlainTextEdit;

namespace torva::sales {

class TfrmSdPredictionMemo : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmSdPredictionMemo(QWidget* parent = nullptr);

    QComboBox* cbbPreMan = nullptr;  // "empid   empname"
    QPlainTextEdit* memPreMemo = nullptr;
    db::Dataset qryEmployees;

    // What OK kept: the employee number before the three blanks, and the opinion.
    QString PreMan;
    QString PreMemo;

    void btnOKClick() override;
    void btnCancelClick() override;
};

}  // namespace torva::sales
