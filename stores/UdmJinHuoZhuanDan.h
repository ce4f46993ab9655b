#pragma once
// UdmJinHuoZhuanDan / TfrmDmJinHuoZhuanDan (进货转入数据): picks open purchase-order lines of one vendor into
// a goods receipt. The query offers the vendor's audited open orders of a date range (PDm_JinHuoZhuanDan flag
// 1, which keeps their open lines as scratch rows of this workstation and user); the user ticks lines, and OK
// appends them to the receipt (flag 2). Closing the dialog in any way clears the scratch rows (flag 0).
#include "stores/storespub.h"

namespace torva::stores {

class TfrmDmJinHuoZhuanDan : public TfrmDmScratchPick {
    Q_OBJECT
public:
    explicit TfrmDmJinHuoZhuanDan(QWidget* parent = nullptr);

    QString Vendor;     // csbm of the receipt; set before showing
    QString ReceiptNo;  // jhdh of the receipt; set before showing

    // qryMaster: the orders offered
    db::Dataset qryFactory, qryDept, qryMaterial, qryWarehouse, qryUnit;

    void FormClose() override;

protected:
    void loadLookups() override;
    void fillOffer() override;
    void takePicked() override;

private:
    void runPick(int flag);
};

}  // namespace torva::stores
