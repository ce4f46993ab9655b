#pragma once
// TfrmWnYjxmBm (预警项目编码): the administrators keep the alert items in Wn_Yjxmbm: each under a
// category (pick list 预警项目类别), with its meaning, its logic, the statement whose rows are the
// alert's output, its key and order fields and whether it may, or must, be subscribed to and may
// go by short message.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;

namespace torva::admin {

class TfrmWnYjxmBm : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmWnYjxmBm(QWidget* parent = nullptr);

    QLineEdit *edtXmbm = nullptr, *edtXmmc = nullptr;  // the query's code and name
    ui::DbLookupCombo* dblcbLbbm = nullptr;
    ui::DbEdit *dbedtXmbm = nullptr, *dbedtXmmc = nullptr, *dbedtXmyy = nullptr;
    ui::DbEdit *dbedtKeyFieldName = nullptr, *dbedtOrderField = nullptr;
    ui::DbMemo *dbmmoJslj = nullptr, *dbmmoTsql = nullptr;
    ui::DbCheckBox *dbchkSfkj = nullptr, *dbchkSfqz = nullptr, *dbchkSfdx = nullptr;
    db::Dataset qryLbbm;

    void FormCreate() override;
    void spdQueryClick() override;
};

}  // namespace torva::admin
