#pragma once
// The grid's table view over a Dataset: columns with caption, field, width, visibility and an
// in-place editor kind, shown in the view's own column order. A banded view groups columns
// under band captions.
#include "framework/db/dataset.h"

#include <QPointer>
#include <QTableView>
#include <memory>
#include <vector>

namespace torva::ui {

enum class EditorKind { Text, Combo, LookupCombo, Date, Check, ButtonEdit, Spin };

struct GridColumn {
    QString caption;
    QString fieldName;
    int width = 80;
    bool visible = true;
    bool readOnly = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString displayFormat;
    EditorKind editor = EditorKind::Text;
    QStringList comboItems;  // items of a combo editor
    int band = 0;            // band of a banded view
};

class GridColumnsModel;

class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget* parent = nullptr);
    ~GridTableView() override;

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return dataset_; }

    GridColumn& addColumn(const QString& caption, const QString& fieldName, int width = 80);
    // One column per field of the open dataset, captioned by the field's caption.
    void createColumnsFromFields();
    void clearColumns();
    int columnCount() const { return int(columns_.size()); }
    GridColumn& column(int i) { return *columns_[size_t(i)]; }
    const GridColumn& column(int i) const { return *columns_[size_t(i)]; }
    // The name of the value type the column shows ("String", "Integer", "Float", "DateTime", ...).
    QString valueTypeName(int i) const;
    // Applies widths and visibility of the column list to the view.
    void applyColumns();
    int columnWidthOf(int i) const;
    void setColumnWidthOf(int i, int width);

    bool autoWidth() const { return autoWidth_; }
    void setAutoWidth(bool on);

    // The value of a row and column as the grid shows it (display format applied).
    QString displayText(int row, int column) const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class GridColumnsModel;
    QPointer<db::Dataset> dataset_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    GridColumnsModel* model_ = nullptr;
    bool autoWidth_ = false;
    QMetaObject::Connection cursorLink_;
};

class GridBandedTableView : public GridTableView {
    Q_OBJECT
public:
    using GridTableView::GridTableView;
    QStringList bands;
};

}  // namespace torva::ui
