#pragma once
// TFrmSysGrid: a user's display settings — the skin and the grid colours (sys.ini STYLE and
// COLOR), and for the screen that opened it (ScreenKey) which saved columns show and what their
// footers total (Sys_ColumnWidth rows of the login user).
#include <QDialog>
#include <memory>
#include <vector>

class QListWidget;
class QPushButton;
class QTabWidget;

namespace torva::core {
class IniFile;
class Tdm;
}  // namespace torva::core
namespace torva::db {
class Dataset;
}
namespace torva::ui {
class GridTableView;
}

namespace torva::forms {

class ColorSwatch;
class ColumnEditors;

class TFrmSysGrid : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSysGrid(core::Tdm& dm, QWidget* parent = nullptr);
    ~TFrmSysGrid() override;

    // The caption of the screen whose columns are listed; set by the caller before showing.
    QString ScreenKey;

    QTabWidget* pgcMain = nullptr;
    QWidget* tsStyle = nullptr;
    QWidget* tsColumns = nullptr;
    QListWidget* lstSkin = nullptr;
    std::vector<ColorSwatch*> swatches;  // clOdd, clContent, ClTitle, clSelect, clSummary, clEdit
    QPushButton* btnClear = nullptr;
    ui::GridTableView* dbgrdCols = nullptr;
    db::Dataset* qryCols = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void FormShow();
    void btnOKClick();
    void btnCancelClick();
    void btnClearClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openColumns();
    void save();
    // An editor still open in the grid, or nullptr.
    QWidget* openEditor() const;

    core::Tdm& dm_;
    std::unique_ptr<core::IniFile> ini_;
    ColumnEditors* editors_ = nullptr;
};

}  // namespace torva::forms
