#pragma once
// TfrmQMwjjxm (外加剂试验项目): the catalogue of admixture test items (qs_wjjsy_items) that feeds
// the item lists of the admixture test: name, class and the admixture the item applies to, chosen
// from the admixtures in use or typed.
#include "framework/forms/UbaseGrid.h"

namespace torva::quality {

class TfrmQMwjjxm : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmQMwjjxm(QWidget* parent = nullptr);

    ui::DbEdit *ItemName = nullptr, *ItemType = nullptr;
    ui::DbComboBox* ItemMat = nullptr;

    void FormShow() override;
};

}  // namespace torva::quality
