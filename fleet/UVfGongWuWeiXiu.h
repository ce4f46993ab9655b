#pragma once
// TfrmVfGongWuWeiXiu (工务维修): repair orders of the works department (Vf_SbwxZd, kind '2'),
// with the in-house order each came from, its fields and its lines shown read-only. A works
// order is passed on only to an outside repairer, closed or not.
#include "fleet/UVfSheBeiWeiXiuDan.h"

namespace torva::fleet {

class TfrmVfGongWuWeiXiu : public TfrmVfSheBeiWeiXiuDan {
    Q_OBJECT
public:
    explicit TfrmVfGongWuWeiXiu(QWidget* parent = nullptr);

    db::Dataset qryFrom;          // the in-house order this order came from
    db::Dataset qryFromLabour;    // its labour lines
    db::Dataset qryFromMaterial;  // its material lines
    ui::DataSource dsFrom;
    ui::GridTableView *gdtvFromLabour = nullptr, *gdtvFromMaterial = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    void BitBtn1Click() override;  // 转外部维修
    void BitBtn3Click() override;  // 撤销转单
};

}  // namespace torva::fleet
