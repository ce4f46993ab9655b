#pragma once
// TfrmBaseCxRpt: the configured report screen. A menu node naming this class gets everything
// from configuration: the query panel from S_Tree_Qry, the master source from S_Tree.MainSQL
// (a server procedure's name, or a statement with :<control> placeholders) and the rest from
// its S_Tree_Report row: the query type, the master key, the drill-down to a detail (a
// statement or a procedure, handed the master row's key as @dpk / :dpk) shown as a table, as
// cards or as the printed template, per-user column layouts with footer sums, grid printing, and
// the node's grid-report templates over RmdsMain (master), RmdsDetail (detail), RmdsCond (the
// query panel's values) and rdLoginDs.
#include "framework/forms/Ubase.h"
#include "framework/forms/customreport.h"

class QAction;
class QMenu;

namespace torva::db {
class StoredProc;
}
namespace torva::ui {
class Grid;
class GridTableView;
class GridCardView;
struct GridIndicatorPaint;
}  // namespace torva::ui

namespace torva::forms {

class TfrmBaseCxRpt : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBaseCxRpt(QWidget* parent = nullptr);

    // The node's configuration, read at creation, trimmed.
    QString MasterSource;  // S_Tree.MainSQL
    QString QryType, QryPK, FrmType, DqryPK, DqryTbName, RptShowType;
    bool IsUseMainQry = false;

    db::Dataset sp;         // rows of the master procedure
    db::Dataset qryMaster;  // the master statement
    db::Dataset spDtl;      // rows of the detail procedure
    db::Dataset qryDetail;  // the detail statement
    db::Dataset qryCond;    // one row: the query panel's values as entered
    ui::DataSource ds, dsDetail;

    ui::Grid* gd1 = nullptr;
    ui::GridTableView* tvm = nullptr;
    ui::GridTableView* tvd = nullptr;
    ui::GridCardView* tvCard = nullptr;
    QMenu* pm1 = nullptr;         // of the master grid
    QMenu* pmDetail = nullptr;    // of the detail grid
    QMenu* PopupMenu1 = nullptr;  // of the template list
    QAction *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr;
    QAction *ppopen = nullptr, *ppclose = nullptr, *ppmniN1 = nullptr, *ppmniN2 = nullptr;
    QAction *ppmniN4 = nullptr, *ppmniN5 = nullptr, *ppmniN8 = nullptr, *N10 = nullptr;
    QAction *mni1 = nullptr, *mni2 = nullptr, *mni4 = nullptr, *mni5 = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void spdQueryClick() override;
    virtual void spdPreviewClick();
    virtual void spdPrintClick();
    virtual void tvmDblClick();
    virtual void tvmKeyPress(QChar key);
    virtual void N10Click();
    virtual void spdColWidthClick();
    virtual void N2Click();
    virtual void N3Click();
    virtual void N4Click();
    virtual void N5Click();
    virtual void N6Click();
    virtual void pm1Popup();
    virtual void ppopenClick();
    virtual void ppcloseClick();
    virtual void ppmniN1Click();
    virtual void ppmniN2Click();
    virtual void ppmniN4Click();
    virtual void ppmniN5Click();
    virtual void ppmniN8Click();
    virtual void mni1Click() {}
    virtual void mni2Click() {}
    virtual void mni4Click() {}
    virtual void mni5Click() {}
    // The row number from 1, centred, black on the indicator's background.
    static void tvmCustomDrawIndicatorCell(ui::GridTableView& view, ui::GridIndicatorPaint& cell);

    // The view's saved layout of the login user under key (Sys_ReadColWidth): one column per
    // saved row, in their order, with caption, field, width, visibility and footer summary.
    // Without saved rows the view keeps its columns.
    void ReadColumnLayout(ui::GridTableView& view, const QString& key);
    // The master that the last query opened (sp or qryMaster), or nullptr.
    db::Dataset* master() const { return ds.dataset(); }
    GridReportSource reportSource();
    // The generated controls of the query panel, in the order they were made.
    QList<QWidget*> panelControls() const;

private:
    bool procedureMode() const;
    bool viewMode() const;
    bool drillDown() const;
    bool templateChosen() const;
    void addPanelParams(db::StoredProc& proc) const;
    db::Params statementParams(const QString& sql, bool panelValues, const QVariant& dpk) const;
    void openProcedure(db::Dataset& target, db::StoredProc& proc);
    void openStatement(db::Dataset& target, const QString& sql, const db::Params& params);
    void buildConditions();
    void showDetail(db::Dataset& detail);
    void previewTemplate();
    QAction* addMenuItem(QMenu* menu, const QString& text, void (TfrmBaseCxRpt::*handler)());
};

void registerCxRptForms();

}  // namespace torva::forms
