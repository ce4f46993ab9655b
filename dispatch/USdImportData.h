#pragma once
// TfrmSdImportData (数据转入): a site copies the tables it ticks from another plant's database server
// for one day, through PSd_ImportData, one table after the other with a log and a progress bar. The
// selection list (Sd_ImportData) of this workstation, user and plant is prepared by
// PSd_InsertImportSource from the catalogue and the login level, and keeps its ticks.
#include "framework/db/dataset.h"
#include "framework/forms/UBaseSDI.h"

class QComboBox;
class QPlainTextEdit;
class QProgressBar;

namespace torva::ui {
class DateEdit;
class Grid;
class GridTableView;
}  // namespace torva::ui

namespace torva::dispatch {

class TfrmSdImportData : public forms::TfrmBaseSDI {
    Q_OBJECT
public:
    explicit TfrmSdImportData(QWidget* parent = nullptr);

    QComboBox* cbFactory = nullptr;  // the plant the tables come from (factid as item data)
    ui::DateEdit* dtpDate = nullptr;
    QPushButton* btnRefreshListData = nullptr;
    ui::Grid* gdList = nullptr;
    ui::GridTableView* gdtvList = nullptr;
    QPlainTextEdit* mmLog = nullptr;
    QProgressBar* pbProgress = nullptr;
    db::Dataset qryList;

    void FormCreate();
    void FormShow();
    void btnOKClick() override;  // 转入(&T)
    void btnCancelClick() override;
    void btnRefreshListDataClick();

    QString plantInBox() const;

Q_SIGNALS:
    // Every setting of the progress bar, repeated values included.
    void progressSet(int value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepareList(int direction, int reinsert, const QString& plant);
    void openList(const QString& plant);
    void setProgress(int value);
    void log(const QString& line);
    void transfer();
    bool shown_ = false;
};

}  // namespace torva::dispatch
