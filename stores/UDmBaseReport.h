#pragma once
// TfrmDmBaseReport: the stores and purchasing report screen. One class serves fourteen menu
// captions (请购明细表 … 调拨明细表); the caption chooses the server procedure (rpt_Dm_*) and
// whether it lists lines ("1") or sums them ("2"). The filter is the user's row of
// Dm_BaseReportDefault for the caption, remembered between runs; the result shows in the
// configured report's grid with the photo (Dm_Mat_Photo) of the current row's material.
#include "framework/forms/UbaseCxRpt.h"
#include "framework/lib/matphoto.h"

class QLabel;
class QToolButton;

namespace torva::ui {
class DbDateEdit;
class DbEdit;
class DbLookupCombo;
}  // namespace torva::ui

namespace torva::stores {

class TfrmDmBaseReport : public forms::TfrmBaseCxRpt {
    Q_OBJECT
public:
    explicit TfrmDmBaseReport(QWidget* parent = nullptr);

    // The procedure and flag of a caption; an unknown caption has an empty procedure.
    struct Report {
        QString procedure, flag;
    };
    static Report reportOf(const QString& caption);

    db::Dataset qryFactory, qryWarehouse, qryClass, qryDept, qryVend;
    QWidget* pnlFilter = nullptr;
    ui::DbLookupCombo* factid = nullptr;
    ui::DbEdit *WHID = nullptr, *BClsID = nullptr, *MClsID = nullptr, *SClsID = nullptr;
    ui::DbEdit *matid = nullptr, *matname = nullptr, *deptid = nullptr, *vendid = nullptr;
    ui::DbDateEdit *bdate = nullptr, *edate = nullptr;
    QToolButton *btnBClsID = nullptr, *btnMClsID = nullptr, *btnSClsID = nullptr, *btnMatid = nullptr;
    QToolButton *cxDBButtonEdit1 = nullptr, *cxDBButtonEdit2 = nullptr, *cxDBButtonEdit3 = nullptr;
    QLabel *lblTitleDept = nullptr, *lblVend = nullptr;
    // The names of the codes beside their editors.
    QLabel *lblWhName = nullptr, *lblBCls = nullptr, *lblMCls = nullptr, *lblSCls = nullptr;
    QLabel *lblDeptName = nullptr, *lblVendName = nullptr;
    lib::MaterialPhoto* matPhoto = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void spdQueryClick() override;
    void spdClearClick() override;
    void qryMainAfterPost() override;
    void BClsIDPropertiesButtonClick();
    void MClsIDPropertiesButtonClick();
    void SClsIDPropertiesButtonClick();
    void matidPropertiesButtonClick();
    void cxDBButtonEdit1PropertiesButtonClick();
    void cxDBButtonEdit2PropertiesButtonClick();
    void cxDBButtonEdit3PropertiesButtonClick();
    void matPhotoDblClick();

protected:
    // The main query is the filter: only a query saves it, leaving drops it unasked.
    bool HasPendingChange() override { return false; }

private:
    void setInitialValues();
    void showNames();
    void showPhoto();
    bool editable();
};

}  // namespace torva::stores
