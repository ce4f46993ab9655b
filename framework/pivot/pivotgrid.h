#pragma once
// PivotGrid: a pivot table over an open dataset. Four header strips hold the field headers of the
// filter, data, column and row areas; a header is dragged to another strip or to another place in
// its own, and the headers of row, column and filter fields open a list of their values to tick.
// The table nests the row and column groups' headers in field order and shows the data fields'
// sums (numbers) or counts (other values), with subtotals and grand totals by the six switches; a
// click on a group's header collapses it to its totals or expands it to its next field.
#include "framework/db/dataset.h"
#include "framework/pivot/pivotengine.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

class QTableView;
class QListWidget;
class QLabel;
class QToolButton;

namespace torva::pivot {

class PivotGrid;
class PivotModel;

// One field's header in a strip: its caption, and for row, column and filter fields the button
// that opens its value list. Dragged with the mouse.
class FieldHeader : public QFrame {
    Q_OBJECT
public:
    FieldHeader(PivotGrid* grid, const PivotField& field, QWidget* parent);
    const QString& fieldName() const { return name_; }
    QToolButton* valuesButton() const { return values_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    PivotGrid* grid_;
    QString name_;
    QToolButton* values_ = nullptr;
    QPoint pressed_;
};

// A strip of one area's headers; takes dropped headers.
class FieldArea : public QFrame {
    Q_OBJECT
public:
    FieldArea(PivotGrid* grid, Area area, QWidget* parent);
    Area area() const { return area_; }
    // The headers it shows, in order.
    QList<FieldHeader*> headers() const;
    void rebuild();
    // Where a header dropped at x lands in this strip's order.
    int dropPosition(int x) const;
    // A header dropped at x: its field moves into this strip there.
    void dropField(const QString& name, int x);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PivotGrid* grid_;
    Area area_;
    QWidget* row_ = nullptr;
};

// The value list of a field: every value with its tick; 确定 applies the ticks.
class ValueList : public QFrame {
    Q_OBJECT
public:
    ValueList(PivotGrid* grid, const QString& field, QWidget* parent);
    QListWidget* list() const { return list_; }
    QToolButton *btnOK = nullptr, *btnCancel = nullptr;
    void apply();

private:
    PivotGrid* grid_;
    QString field_;
    QListWidget* list_ = nullptr;
};

class PivotGrid : public QWidget {
    Q_OBJECT
public:
    explicit PivotGrid(QWidget* parent = nullptr);
    ~PivotGrid() override;

    // Shows the dataset's rows, and follows its re-opening: fields that are still there keep
    // their arrangement, new ones join the filter area.
    void setDataset(db::Dataset* data);
    db::Dataset* dataset() const { return data_; }
    PivotEngine& engine() { return engine_; }
    const PivotEngine& engine() const { return engine_; }

    void moveField(const QString& name, Area area, int position);
    // Drags a field's header; the strip it is dropped on takes the field.
    void startDrag(const QString& field, const QPixmap& picture);
    void setExcluded(const QString& name, const QSet<QString>& texts);
    void setTotals(const PivotTotals& totals);
    const PivotTotals& totals() const { return engine_.totals; }
    // Drill-down at a header cell of the table: a group collapses or expands.
    bool toggleAt(int row, int column);
    // Collapses or expands the group of a path of value texts.
    bool setGroupExpanded(Area axis, const QStringList& path, bool expanded);

    // The header strips and the filter separator.
    void setAreaVisible(Area area, bool visible);
    bool isAreaVisible(Area area) const;
    void setFilterSeparatorVisible(bool visible);
    bool isFilterSeparatorVisible() const;
    FieldArea* area(Area area) const;
    QTableView* table() const { return table_; }
    // Opens the value list of a field under its header.
    ValueList* showValueList(const QString& field);

    // The sheet as the table shows it: header texts, and values as numbers.
    QString text(int row, int column) const;
    // Writes the sheet, every group expanded, headers and totals as shown, values as numbers.
    // Throws std::runtime_error when the file cannot be written.
    void exportToXlsx(const QString& path);

    // Groups and lays out again.
    void refresh();

Q_SIGNALS:
    void arranged();  // the table was laid out again

private:
    void reload();
    void applySpans();

    PivotEngine engine_;
    QPointer<db::Dataset> data_;
    QMetaObject::Connection resetConnection_;
    FieldArea *filterArea_ = nullptr, *dataArea_ = nullptr, *columnArea_ = nullptr, *rowArea_ = nullptr;
    QFrame* separator_ = nullptr;
    QTableView* table_ = nullptr;
    PivotModel* model_ = nullptr;
    bool areaShown_[4] = {true, true, true, true};
    bool separatorShown_ = true;
};

}  // namespace torva::pivot
