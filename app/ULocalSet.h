#pragma once
// TfrmLocalSet: the settings of this workstation, kept in sys.ini and read at the next start:
// working habits (OPER), the grid colours (COLOR) and the weighbridge of this desk (MSCOMM).
// Reads MM_pond for the weighbridge list.
#include <QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QPushButton;
class QTabWidget;

namespace torva::core {
class IniFile;
class Tdm;
}  // namespace torva::core
namespace torva::forms {
class ColorSwatch;
}

namespace torva::app {

class TfrmLocalSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLocalSet(core::Tdm& dm, QWidget* parent = nullptr);
    ~TfrmLocalSet() override;

    QTabWidget* pgcMain = nullptr;
    QComboBox* cbbBackup = nullptr;
    QComboBox* cbbClickType = nullptr;
    QComboBox* cbbMenuStyle = nullptr;
    QComboBox* cbbIme = nullptr;
    QComboBox* cbbPosID = nullptr;
    std::vector<forms::ColorSwatch*> swatches;  // clOdd, clContent, ClTitle, clSelect, clSummary, clEdit
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void FormShow();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();

    core::Tdm& dm_;
    std::unique_ptr<core::IniFile> ini_;
};

}  // namespace torva::app
