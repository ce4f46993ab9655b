#pragma once
// TfrmWnYjxmlb (预警项目类别设置): the administrators keep the alert categories in Wn_Yjxmlb with
// the prefix, serial digits and number format (code list 预警关键字编号格式) of their item numbers.
#include "framework/forms/UbaseGrid.h"

class QLineEdit;

namespace torva::admin {

class TfrmWnYjxmlb : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmWnYjxmlb(QWidget* parent = nullptr);

    QLineEdit *edtLbbm = nullptr, *edtLbmc = nullptr;  // the query's code and name
    ui::DbEdit *dbedtLbbm = nullptr, *dbedtLbmc = nullptr, *dbedtGjzqz = nullptr, *dbedtBzxx = nullptr;
    ui::DbComboBox* dbcbbLshw = nullptr;
    ui::DbLookupCombo* dblcbBhgs = nullptr;
    db::Dataset qryBhgs;

    void FormCreate() override;
    void spdQueryClick() override;
};

}  // namespace torva::admin
