#pragma once
// UdmImportData / TfrmDmImportData (转入数据): picks requisition lines into a demand analysis. The query
// offers the factory's requisitions of a date range that can still be imported (PDm_QingGouZhuanDan, which
// keeps their lines as scratch rows of this workstation and user); the user ticks lines, and OK
// replaces the analysis's lines with them (PDm_QingGouMxInsert).
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"
#include "framework/forms/UbaseGrid.h"

class QCheckBox;
class QComboBox;
class QToolButton;

namespace torva::ui {
class GridTableView;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmImportData : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmDmImportData(QWidget* parent = nullptr);

    QString AnalysisNo;  // the analysis that receives the lines; set before showing

    db::Dataset qryMaster;  // the requisitions offered
    db::Dataset qryDetail;  // this workstation's and user's scratch lines of the current one
    db::Dataset qryMaterial, qryWarehouse, qryUnit, qryLocation, qryDept, qryEmployee;
    forms::DateRange filter;  // dtFrom, dtTo
    QComboBox* cbbFactory = nullptr;
    QCheckBox* chkClose = nullptr;  // 结案请购单
    QToolButton *SpeedButton1 = nullptr, *btnDetailWidth = nullptr;
    ui::GridTableView *gdtvMaster = nullptr, *gdtvDetail = nullptr;

    virtual void FormShow();
    virtual void SpeedButton1Click();  // 查询(&Q)
    virtual void btnDetailWidthClick();
    void btnOKClick() override;

    // The workstation key of the scratch rows.
    static QString workstation();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace torva::stores
