#pragma once
// UdmImportData / TfrmDmImportData (转入数据): picks requisition lines into a demand analysis. The query
// offers the factory's requisitions of a date range that can still be imported (PDm_QingGouZhuanDan, which
// keeps their lines as scratch rows of this workstation and user); the user ticks lines, and OK
// replaces the analysis's lines with them (PDm_QingGouMxInsert).
#include "stores/storespub.h"

class QCheckBox;
class QComboBox;

namespace torva::stores {

class TfrmDmImportData : public TfrmDmScratchPick {
    Q_OBJECT
public:
    explicit TfrmDmImportData(QWidget* parent = nullptr);

    QString AnalysisNo;  // the analysis that receives the lines; set before showing

    // qryMaster: the requisitions offered
    db::Dataset qryMaterial, qryWarehouse, qryUnit, qryLocation, qryDept, qryEmployee;
    QComboBox* cbbFactory = nullptr;
    QCheckBox* chkClose = nullptr;  // 结案请购单

protected:
    void fillFilter() override;
    void loadLookups() override;
    void fillOffer() override;
    void takePicked() override;
};

}  // namespace torva::stores
