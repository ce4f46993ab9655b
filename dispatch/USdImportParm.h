#pragma once
// TfrmSdImportParm (参数设置): the administrator changes which organisational levels may import or
// export each table of the data-exchange catalogue (Sd_ImportSource): 修改 puts the current row into
// edit, 确定 posts and closes, 取消 cancels and closes. It is the base of the catalogue screen
// TfrmSdImportParmSys.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QHBoxLayout;
class QVBoxLayout;

namespace torva::ui {
class Grid;
class GridTableView;
class DataSource;
}  // namespace torva::ui

namespace torva::dispatch {

class TfrmSdImportParm : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmSdImportParm(QWidget* parent = nullptr);

    db::Dataset qryMain;
    ui::DataSource* dsMain = nullptr;
    ui::Grid* gdMain = nullptr;
    ui::GridTableView* gdtv = nullptr;
    QPushButton* btnEdit = nullptr;  // 修改(&E)

    void btnEditClick();
    void btnOKClick() override;
    void btnCancelClick() override;

protected:
    void showEvent(QShowEvent* event) override;
    virtual void FormShow();
    // The six permission flags (caption, field), in the catalogue's order, and their grid columns.
    static const std::vector<std::pair<QString, QString>>& flagFields();
    void addFlagColumns();
    QVBoxLayout* clientLayout = nullptr;
    QHBoxLayout* buttonRow = nullptr;  // above the grid: the screen's own buttons

private:
    bool shown_ = false;
};

}  // namespace torva::dispatch
