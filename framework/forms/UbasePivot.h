#pragma once
// TfrmBasePivot: a report screen that shows the result of the node's configured master (a server
// procedure given the query panel's values, or a statement with :<control> placeholders) in a
// pivot table the user arranges by dragging fields, and exports it to a spreadsheet file. The
// popup menu of the pivot shows or hides its header strips and switches its totals.
#include "framework/forms/Ubase.h"

class QAction;
class QMenu;

namespace torva::pivot {
class PivotGrid;
}

namespace torva::forms {

class TfrmBasePivot : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmBasePivot(QWidget* parent = nullptr);

    // The node's configuration, read at creation, trimmed.
    QString QryType, QryPK, MasterSource, MasterOrder;

    db::Dataset sp;         // rows of the master procedure
    db::Dataset qryMaster;  // the master statement
    ui::DataSource ds;
    pivot::PivotGrid* pvReport = nullptr;
    QMenu* pmArea = nullptr;
    QAction *miShowColumnFields = nullptr, *miShowDataFields = nullptr, *miShowFilterFields = nullptr,
            *miShowFilterSeparator = nullptr, *miShowRowFields = nullptr;
    QAction *miShowColumnTotals = nullptr, *miShowRowTotals = nullptr, *miShowColumnGrandTotals = nullptr,
            *miShowRowGrandTotals = nullptr, *miShowTotalsForSingleValues = nullptr,
            *miShowGrandTotalsForSingleValues = nullptr;

    void FormCreate() override;
    void spdQueryClick() override;
    virtual void spdExcelClick();
    virtual void miShowColumnFieldsClick();
    virtual void miShowDataFieldsClick();
    virtual void miShowFilterFieldsClick();
    virtual void miShowFilterSeparatorClick();
    virtual void miShowRowFieldsClick();
    virtual void miShowColumnTotalsClick();
    virtual void miShowRowTotalsClick();
    virtual void miShowColumnGrandTotalsClick();
    virtual void miShowRowGrandTotalsClick();
    virtual void miShowTotalsForSingleValuesClick();
    virtual void miShowGrandTotalsForSingleValuesClick();

    // The five strips and the six totals as the menu's marks show.
    void ApplyAreas();
    void ApplyTotals();
    // The master that the last query opened (sp or qryMaster), or nullptr.
    db::Dataset* master() const { return ds.dataset(); }

private:
    QAction* addMenuItem(const QString& name, const QString& text, bool checked,
                         void (TfrmBasePivot::*handler)());
    static void toggle(QAction* item);
};

void registerPivotForms();

}  // namespace torva::forms
