#pragma once
// TfrmBaseBatEdit: one always-editable grid over the main query, with footers, custom reports
// (.rmf) and an optional detail query below it; its post and cancel return the toolbar to
// browsing as the main query's do.
#include "framework/forms/Ubase.h"
#include "framework/forms/customreport.h"

class QAction;
class QMenu;
class QSplitter;

namespace torva::ui {
class Grid;
class GridTableView;
}  // namespace torva::ui

namespace torva::forms {

class TfrmBaseBatEdit : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBaseBatEdit(QWidget* parent = nullptr);

    QSplitter* splMain = nullptr;  // grid above, the hidden bottom panel below
    ui::Grid* gdMain = nullptr;
    ui::GridTableView* tvMain = nullptr;
    QWidget* pnlBottom = nullptr;
    db::Dataset qryDetail;
    ui::DataSource dsDetail;
    QMenu* ppCheck = nullptr;
    QAction *mniCheckAll = nullptr, *mniUncheckAll = nullptr;  // "全选", "取消全选": descendants act
    QMenu* ppDesignReport = nullptr;
    QAction* N11 = nullptr;

    // Published handlers.
    static QString gdtvCustomDrawIndicatorCell(int viewRow) { return QString::number(viewRow + 1); }
    virtual void tvDetailCanFocusRecord();
    virtual void tvMainCanFocusRecord();
    virtual void N11Click();
    virtual void spdPreviewClick();
    virtual void spdPrintClick();

    QString templatePath() const;
    CustomReportSource reportSource();
    void FormShow() override;
};

void registerBatEditForms();

}  // namespace torva::forms
