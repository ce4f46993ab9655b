#pragma once
// The approval and closing screens of the raw-material purchase orders: MM_BuyApply rows of a
// date range whose flag (chk or closed) is exactly 1 or 0 as the filter chooses, ticked in the
// grid. The ticks need the node's edit right; without it the grid only shows. A changed tick is
// handed to flagChanged.
#include "framework/forms/UbaseGrid.h"

#include <QHash>

class QComboBox;

namespace torva::ui {
class DateEdit;
}

namespace torva::materials {

class TfrmMMbuyFlags : public forms::TfrmBaseGrid {
    Q_OBJECT
public:
    // flagField: the field the filter selects on; filterCaption: the filter's label.
    TfrmMMbuyFlags(QWidget* parent, const QString& flagField, const QString& filterCaption);

    ui::DateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    QComboBox* cbbFlag = nullptr;  // 是 = 1, 否 = 0

    db::Dataset qryEmployee, qrySupplier;

    void FormCreate() override;
    void spdQueryClick() override;
    // An edit started in the grid puts the toolbar into editing.
    void gdtvInitEdit();

protected:
    // The row's tick of field changed in the grid, the row still being edited.
    virtual void flagChanged(const QString& field) = 0;
    // Posts the row being edited, with the row stamps; the toolbar returns to browsing.
    void postRow();
    QStringList tickedFlags;   // the check-box columns of the grid
    QStringList watchedFlags;  // those whose change goes to flagChanged

private:
    void rowChanged();
    QString flagField_;
    QHash<QString, QVariant> seen_;  // the watched ticks as the edit began or was last handled
    bool canTick_ = false;
    bool handling_ = false;
};

}  // namespace torva::materials
