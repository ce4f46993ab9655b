#pragma once
// TfrmBaseMultiSelect: the multi-row lookup dialog (多选基类模板). The same search and grid as the
// single-row lookup, but the user selects several rows (Shift for a run, Ctrl for single rows) and
// OK appends one posted row to the target dataset per selected row, in the order they were
// selected. Tdm::ShowMultiLookup opens it.
#include "framework/forms/UbaseData.h"

#include <QPersistentModelIndex>
#include <vector>

namespace torva::forms {

class TfrmBaseMultiSelect : public TfrmbaseData {
    Q_OBJECT
public:
    explicit TfrmBaseMultiSelect(QWidget* parent = nullptr);
    ~TfrmBaseMultiSelect() override;

    QPushButton* btnQry = nullptr;  // the search button
    QLabel* lblHelp = nullptr;

    // Published handlers.
    void btnOkClick() override;
    virtual void btnQryClick();
    void btn1Click() override;

private:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    // The grid's selected rows in the order the user selected them.
    std::vector<QPersistentModelIndex> selected_;
    QMetaObject::Connection resetLink_;
};

}  // namespace torva::forms
