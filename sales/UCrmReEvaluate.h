#pragma once
// TfrmCrmReEvaluate (评分参数设置): the scoring items of the customer evaluations (CRM_EvaluateZd),
// each of class 初评 or 结评 with its category (code list 客户评分类别设置) and full marks, and below
// it its answer options (CRM_EvaluateMx) with their own buttons. Beside the items the screen shows
// how many of the 100 marks the initial and the final items have taken. An item goes with its
// options, unless an evaluation has scored it.
#include "framework/forms/UbaseGrid.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::sales {

class TfrmCrmReEvaluate : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmCrmReEvaluate(QWidget* parent = nullptr);

    QComboBox* cbbIdClass = nullptr;  // 项目类型 of the query: blank for every class
    ui::DbEdit *dbedtIDNO = nullptr, *dbedtIDDesc = nullptr, *dbedtIDMark = nullptr;
    ui::DbComboBox* dbcbbIdClass = nullptr;
    ui::DbLookupCombo* dblcbIDType = nullptr;
    QLineEdit *edtTMark = nullptr, *edtOMark = nullptr, *edtEMark = nullptr;
    QTabWidget* pgcDetail = nullptr;
    QWidget* tsMx = nullptr;  // 评分项目得分明细
    ui::GridTableView* gdtvMx = nullptr;
    QToolButton *spdDNew = nullptr, *spdDEdit = nullptr, *spdDDel = nullptr, *spdDSave = nullptr;
    QToolButton* spdDCancel = nullptr;

    db::Dataset qryMx;    // options of the current item
    db::Dataset qrySum;   // tmark, omark, emark
    db::Dataset qryType;  // code list 客户评分类别设置

    void FormShow() override;
    void spdQueryClick() override;
    void spdColWidthClick() override;
    // Numbers a new item after the base stamps.
    void qryMainBeforePost() override;
    void qryMainAfterPost() override;
    // Reads the mark summary again.
    void ReadMarks();
    void spdDNewClick();
    void spdDEditClick();
    void spdDDelClick();
    void spdDSaveClick();
    void spdDCancelClick();
};

}  // namespace torva::sales
