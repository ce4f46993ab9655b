#pragma once
// TfrmSelectData: the two-filter pick dialog (选择数据) behind the pickers of the shared library.
// The user filters a list by two texts, and a double click returns the row's key and name. A
// list of materials (a column "物料编码") or of assets ("资产编号") shows the focused row's photo
// from Dm_Mat_Photo or Am_FaPhoto. Column widths are kept per user under "frmSelectData", one
// layout for every list of this dialog.
#include "framework/db/dataset.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace torva::ui {
class GridTableView;
}

namespace torva::forms {

class TfrmSelectData : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectData(QWidget* parent = nullptr);
    ~TfrmSelectData() override;

    QString BaseSQL;        // a SELECT that already holds a WHERE clause
    db::Params BaseParams;  // its bound parameters
    QString KeyField, NameField;
    QString FilterField1, FilterField2;
    QString Caption1, Caption2;
    QString ResultKey, ResultName;
    bool Cancelled = false;

    QLabel* lblField1 = nullptr;
    QLabel* lblField2 = nullptr;
    QLineEdit* edtField1 = nullptr;
    QLineEdit* edtField2 = nullptr;
    ui::GridTableView* dgvSel = nullptr;
    QToolButton *btnFirst = nullptr, *btnPriorPage = nullptr, *btnPrior = nullptr, *btnNext = nullptr;
    QToolButton *btnLast = nullptr, *btnFilter = nullptr;
    QLineEdit* edtFilter = nullptr;
    QPushButton* btnDetailWidth = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* mPhoto = nullptr;

    db::Dataset qryQuery;
    db::Dataset dstPhoto;   // material photos, by the row's 物料编码
    db::Dataset dstFaInfo;  // asset photos, by the row's 资产编号

    // Published handlers.
    virtual void FormShow();
    virtual void btnQueryClick();
    virtual void dgvSelCellDblClick();
    virtual void btnCancelClick();
    virtual void btnDetailWidthClick();
    virtual void FormClose();

    // Esc and the window's close button cancel as 取消 does.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPhoto();
    void applyFilter();
    db::Dataset* photoSet_ = nullptr;  // the photo dataset of the shown list, if any
    QString photoParam_;
    bool shown_ = false;
    bool cancelling_ = false;
};

}  // namespace torva::forms
