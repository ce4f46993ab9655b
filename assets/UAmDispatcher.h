#pragma once
// TfrmAmDispatcher (资产收发): the asset cards in use of every company with their issue state and
// their issue and return records (Am_Dispatcher); 发放 issues the current card, 收回 returns it and
// the edit button changes the focused record, each through TfrmAmDisPatcherSub.
#include "framework/forms/UbaseGrid.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace torva::assets {

class AmCardPanel;

class TfrmAmDispatcher : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    explicit TfrmAmDispatcher(QWidget* parent = nullptr);

    db::Dataset qryRecords, qryEmployee;
    ui::GridTableView* gdtvRecords = nullptr;
    AmCardPanel* pnlCard = nullptr;
    QComboBox *cbFactory = nullptr, *cbState = nullptr;
    QLineEdit *edtName = nullptr, *edtAdmin = nullptr;
    QCheckBox *chkListOnly = nullptr, *chkWithList = nullptr;

    void FormShow() override;
    void spdQueryClick() override;
    void spdAddClick() override;
    void spdDeleteClick() override;
    void spdEditClick() override;
    void spdAuditClick() override;      // 发放
    void spdAntiAuditClick() override;  // 收回
    void gdtvCellClick() override;
    void spdColWidthClick() override;
    virtual void cxDBImage1DblClick();

private:
    void runDialog(int mode, const QVariant& idno);
    QString lastSql_;
    db::Params lastParams_;
};

}  // namespace torva::assets
