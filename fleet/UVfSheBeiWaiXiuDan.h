#pragma once
// TfrmVfSheBeiWaiXiuDan (设备外修): outside repair orders (Vf_SbwwZd), made when a repair order is
// passed on to an outside repairer, with their labour-cost lines (Vf_SbwwGsMx) and parts lines
// (Vf_SbwwYlMx). The screen records the repairer, the insurer and the amounts, and closes or
// reopens the order; a closed order stays editable.
#include "fleet/UVfSheBeiWeiXiuDan.h"

namespace torva::fleet {

class TfrmVfSheBeiWaiXiuDan : public TfrmVfRepairOrderBase {
    Q_OBJECT
public:
    explicit TfrmVfSheBeiWaiXiuDan(QWidget* parent = nullptr);

    // The system's names of the two line pages on this screen.
    db::Dataset& dstRgMx = dstDetail;  // labour-cost lines of the current order
    db::Dataset& dstYlMx = dstUseMat;  // parts lines of the current order
    ui::GridTableView*& gdtvRgMx = gdtvDetail;
    ui::GridTableView*& gdtvYlMx = gdtvMatDetail;
    db::Dataset qrySupplier, qryOutsideType;
    QToolButton *btnCxcs = nullptr, *btnBxgs = nullptr;

    void FormShow() override;
    virtual void cxcsPropertiesButtonClick();                    // 承修厂商
    virtual void bxgsPropertiesButtonClick();                    // 保险公司
    virtual void cxGridDBBandedColumn4PropertiesButtonClick();   // 维修项目 of a labour line
    virtual void btvDetailColumn1PropertiesButtonClick();        // 验收人员 of a labour line
    virtual void cxGridDBBandedColumn13PropertiesButtonClick();  // 维修项目 of a parts line
    virtual void cxGridDBBandedColumn17PropertiesButtonClick();  // 计量单位
    virtual void btvMatDetailColumn1PropertiesButtonClick();     // 验收人员 of a parts line

protected:
    void newDefaults() override;
    void loadLists() override;
    void lineButton(ui::GridTableView* view, int column) override;
};

}  // namespace torva::fleet
