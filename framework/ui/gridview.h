#pragma once
// The grid's table view over a Dataset: columns with caption, field, width, visibility and an
// in-place editor kind, shown in the view's own column order. A banded view groups columns
// under band captions.
//
// Between the dataset and the view sits a row index (GridModel): the records that pass the
// column filters, sorted by the grouped columns and then the sort column, with group rows laid
// over them. The view's rows are therefore positions, not dataset rows: recordAt() and
// viewRowOf() translate. The current row follows the dataset's cursor both ways. The group box,
// the filter box and the footer are separate widgets that a Grid (grid.h) places around a view;
// the view holds their state, so a screen switches them through the view alone. Columns that a
// view marks fixed (a banded view's fixed bands) stand at its left edge, header, cells and
// footer, while the other columns scroll past beneath them.
#include "framework/db/dataset.h"
#include "framework/ui/styles.h"

#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QStringView>
#include <QTableView>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace torva::ui {

// Time: a time of day typed through the mask "__:__" and stored as five characters "HH:MM".
enum class EditorKind { Text, Combo, LookupCombo, Date, Check, ButtonEdit, Spin, Time };

// Footer summary of a column; saved layouts name them "no", "sum", "avg" and "cnt".
enum class SummaryKind { None, Sum, Average, Count };
SummaryKind summaryKindOf(const QString& name);  // anything unknown is None
QString summaryKindName(SummaryKind kind);

struct GridColumn {
    QString caption;
    QString fieldName;
    int width = 80;
    bool visible = true;
    bool readOnly = false;
    // Left unset, the column aligns by its field: numbers right, everything else left.
    Qt::Alignment alignment = {};
    QString displayFormat;
    EditorKind editor = EditorKind::Text;
    QString buttonText;         // the button of a button editor; "…" when empty
    bool textReadOnly = false;  // a button editor whose text is not typed: only its button sets it
    QStringList comboItems;     // items of a combo editor
    int band = 0;               // band of a banded view
    std::vector<std::pair<QVariant, QString>> lookupItems;  // (stored key, shown text) of a lookup combo
    SummaryKind summary = SummaryKind::None;                // footer summary
};

// One column of a grid's column table: caption, field, width.
struct ColumnSpec {
    QStringView caption;
    QStringView field;
    int width = 80;
};

// A column filter: rows whose shown text is one of texts, or blank, or not blank.
struct GridFilter {
    QStringList texts;
    bool blanks = false;
    bool nonBlanks = false;
    bool isEmpty() const { return texts.isEmpty() && !blanks && !nonBlanks; }
};

// A row indicator cell being painted. A handler that paints it sets done; the default drawing
// (the row number) is then skipped.
struct GridIndicatorPaint {
    QPainter* painter = nullptr;
    QRect rect;
    int row = -1;     // position in the view from 0; -1 for the new-item row
    int record = -1;  // dataset row shown there; -1 for a group row
    bool done = false;
};

// A data cell being painted. A handler may change text, colours and font and leave the drawing
// to the grid, or paint the cell itself and set done.
struct GridCellPaint {
    QPainter* painter = nullptr;
    QRect rect;
    int row = -1;     // model row of the view
    int record = -1;  // dataset row; -1 for the empty new-item row
    int column = -1;
    bool selected = false;
    QString text;
    QColor background;
    QColor textColor;
    QFont font;
    bool done = false;
};

class GridModel;
class GridDelegate;
class GridHeader;
class GridIndicator;
class GridFilterPopup;

class GridTableView : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int groupedColumns READ groupedColumnCount NOTIFY groupingChanged)
public:
    explicit GridTableView(QWidget* parent = nullptr);
    ~GridTableView() override;

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return dataset_; }
    // Puts the text of an open in-place editor into the current record. The dataset calls it
    // before every post, so a value still being typed is saved with the record.
    void postEditor();

    GridColumn& addColumn(const QString& caption, const QString& fieldName, int width = 80);
    // The columns of a column table, in order.
    void addColumns(std::initializer_list<ColumnSpec> columns);
    // One column per field of the open dataset, captioned by the field's caption.
    void createColumnsFromFields();
    void clearColumns();
    int columnCount() const { return int(columns_.size()); }
    GridColumn& column(int i) { return *columns_[size_t(i)]; }
    const GridColumn& column(int i) const { return *columns_[size_t(i)]; }
    int columnOfField(const QString& fieldName) const;  // -1 when no column shows it
    int columnOfCaption(QStringView caption) const;     // the first with that caption exactly; -1 when none
    // The name of the value type the column shows ("String", "Integer", "Float", "DateTime", ...).
    QString valueTypeName(int i) const;
    // Applies widths, visibility, captions and editors of the column list to the view.
    void applyColumns();
    int columnWidthOf(int i) const;
    void setColumnWidthOf(int i, int width);
    // How the column's cells and footer align: what the screen set, or else right for a number
    // field (integer or decimal) and left for every other (text, codes, dates); a lookup shows
    // names and a check box is drawn as it is, so neither follows its key's type.
    Qt::Alignment columnAlignment(int i) const;

    // Widths fitted to the contents. The first time the dataset loads rows while the grid is
    // linked to it (an open or a refresh; a dataset already open when linked has loaded before),
    // each shown column widens, never narrows, to show its caption on one line and the widest text
    // of its first kFitRows rows in the grid's order, up to kFitWidth pixels: so a list of 100,000
    // rows opens as fast as one of a thousand, and keys and dates, which share one length, still
    // fit. A load without rows widens to the captions only and leaves the fit due. Columns made
    // from the fields of an open dataset start fitted the same way, and a row added or changed
    // afterwards (a new document's number, a saved edit) widens its columns to its own texts. A
    // grid that a saved layout was applied to keeps it and is not fitted.
    static constexpr int kFitRows = 1000;
    static constexpr int kFitWidth = 400;
    // Told by the reader of saved layouts once it applied one (true), or found none and gave the
    // columns its default widths (false). A grid whose rows loaded before the read then widens
    // again: fully when it was fitted as they loaded; to its texts alone when its columns were made
    // from them, their captions keeping the default width and wrapping in the header.
    void setSavedLayout(bool saved);
    // Widens the columns to the rows loaded now, by the rule above; without captions, to the
    // texts alone.
    void widenToContents(bool captions = true);

    // Fixed columns: shown columns that the view marks fixed, kept before all others, stand
    // in the first fixedWidth() pixels of the viewport however far the view has scrolled.
    bool isColumnFixed(int column) const;
    int fixedWidth() const;  // 0 without fixed columns
    // Where a column starts in the viewport (and in the header and footer): a fixed column at its
    // place in the fixed part, any other where it has scrolled to.
    int columnLeft(int column) const;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Brings a cell into sight beside the fixed part; a fixed column's cells need only the rows.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Automatic width: the visible columns share the view's width in proportion to their widths.
    bool autoWidth() const { return autoWidth_; }
    void setAutoWidth(bool on);

    // The value of a dataset row and column as the grid shows it (display format applied).
    QString displayText(int row, int column) const;

    // Rows of the view. View rows count from 0 without the new-item row.
    int viewRowCount() const;
    int recordAt(int viewRow) const;  // -1 for a group row or out of range
    int viewRowOf(int record) const;  // -1 when filtered out or inside a collapsed group
    bool isGroupRow(int viewRow) const;
    int groupLevel(int viewRow) const;                // nesting of a group row from 0; -1 for data rows
    QString cellText(int viewRow, int column) const;  // a group row answers its caption in any column
    // The records that pass the filter, in the view's order; rows of collapsed groups included.
    std::vector<int> visibleRecords() const;
    // The model row where a view row is shown (the new-item row takes model row 0 when shown).
    int modelRowOf(int viewRow) const;

    // Sorting: with sorting allowed (QTableView's sortingEnabled) a click on a column header
    // sorts by it, a second click reverses. Allowing it does not reorder the rows by itself.
    bool sortingAllowed() const { return isSortingEnabled(); }
    void setSortingAllowed(bool on);
    void sortBy(int column, Qt::SortOrder order = Qt::AscendingOrder);
    void clearSorting();
    int sortColumn() const;  // -1 when not sorted
    Qt::SortOrder sortOrder() const;

    // Grouping: a header dropped on the group box groups by its column.
    bool groupingAllowed() const { return groupingAllowed_; }
    void setGroupingAllowed(bool on);
    bool columnMovingAllowed() const { return columnMovingAllowed_; }
    void setColumnMovingAllowed(bool on);
    bool groupBoxVisible() const { return groupBoxVisible_; }
    void setGroupBoxVisible(bool on);
    // position: level of the new group (-1 last); a grouped column dropped again moves there.
    void groupBy(int column, int position = -1);
    void ungroup(int column);
    void clearGrouping();
    QList<int> groupedColumns() const;
    int groupedColumnCount() const { return int(groupedColumns().size()); }
    bool isGrouped() const { return groupedColumnCount() > 0; }
    Qt::SortOrder groupOrder(int column) const;
    void setGroupOrder(int column, Qt::SortOrder order);
    void fullExpand();
    void fullCollapse();
    bool isRowExpanded(int viewRow) const;
    void setRowExpanded(int viewRow, bool expanded);

    // Filtering: with filtering allowed each header offers a drop-down of the column's values.
    bool filteringAllowed() const { return filteringAllowed_; }
    void setFilteringAllowed(bool on);
    void setColumnFilter(int column, const GridFilter& filter);  // an empty filter clears the column
    GridFilter columnFilter(int column) const;
    void clearFilter();
    bool isFiltered() const;    // some column carries a filter, applied or not
    bool filterActive() const;  // the filters are applied (the filter box's tick)
    void setFilterActive(bool on);
    QString filterText() const;                  // the filter as the filter box shows it
    QStringList filterValues(int column) const;  // distinct shown texts of the column, sorted
    // Opens the value list of the column under its header.
    void showFilterPopup(int column);

    bool footerVisible() const { return footerVisible_; }
    void setFooterVisible(bool on);
    void setSummary(int column, SummaryKind kind);
    // Over the records that pass the filter: a double for sums and averages, a count as qlonglong;
    // null for a column without summary or without values.
    QVariant summaryValue(int column) const;
    QString summaryText(int column) const;

    // Equal values in neighbouring rows of a column show once, without lines between them.
    bool cellMerging() const { return cellMerging_; }
    void setCellMerging(bool on);
    // In-place editing: a click on the current cell, a double click or typing opens the column's editor.
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on);
    // An empty first row where typing appends a record; it joins the list when posted.
    bool newItemRowVisible() const { return newItemRow_; }
    void setNewItemRowVisible(bool on);
    // Down on the last row appends a record.
    bool appendingAllowed() const { return appendingAllowed_; }
    void setAppendingAllowed(bool on);
    // Ctrl+Delete removes the current record once the user confirms it.
    bool deletingAllowed() const { return deletingAllowed_; }
    void setDeletingAllowed(bool on) { deletingAllowed_ = on; }
    void setIndicatorWidth(int width);
    // Colours of rows, selection, headers, footer and editors; nullptr uses the shared sheet
    // (the data module's sty1 once it registers it), or the palette when none is registered.
    void setGridStyle(const GridStyleSheet* sheet);
    const GridStyleSheet* gridStyle() const;
    static void setSharedGridStyle(const GridStyleSheet* sheet);
    static const GridStyleSheet* sharedGridStyle();

    // Refuses the focus to a record: clicks and cursor keys pass over it.
    std::function<bool(int record)> canFocusRecord;
    std::function<void(GridTableView& view, GridCellPaint& cell)> onCustomDrawCell;
    std::function<void(GridTableView& view, GridIndicatorPaint& cell)> onCustomDrawIndicatorCell;

Q_SIGNALS:
    void cellClicked(int record, int column);
    void cellDoubleClicked(int record, int column);
    // Before the grid's own handling; a handler that accepts the event stops it.
    void keyPressed(QKeyEvent* event);
    void editButtonClicked(int record, int column);
    void groupingChanged();
    void sortingChanged();
    void filterChanged();
    void summariesChanged();
    // Group box, footer or filter state that the surrounding Grid shows changed.
    void optionsChanged();

protected:
    // Whether a column belongs to the fixed part; a plain view has none.
    virtual bool columnMarkedFixed(int) const { return false; }
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class GridModel;
    friend class GridDelegate;
    friend class GridHeader;
    friend class GridIndicator;
    void followDataset(int record);
    void datasetLoaded();
    // A row added or changed later widens the columns its texts no longer fit, by the same rule;
    // only the changed rows are measured, once the change is done.
    void recordChanged(int record);
    void widenToChanged();
    void applyFittedWidths();
    void restoreCurrent();
    void clearCurrent();
    bool focusable(int modelRow) const;
    void fitColumns();
    void columnResizedByUser(int logical, int newSize);
    void applyEditTriggers();
    void keepFixedColumnsFirst();
    std::vector<int> fixedColumns() const;  // shown fixed columns, left to right
    int firstVisibleColumn() const;
    QRect expanderRect(int modelRow) const;
    template <class F>
    void guarded(F&& f);
    void runGuarded(const std::function<void()>& f);
    // A screen's drawing hook failed: told once, after the painting, not from inside it.
    void drawFailed(const std::exception& e);

    QPointer<db::Dataset> dataset_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    GridModel* model_ = nullptr;
    GridDelegate* delegate_ = nullptr;
    GridHeader* header_ = nullptr;
    GridIndicator* indicator_ = nullptr;
    QPointer<GridFilterPopup> filterPopup_;
    const GridStyleSheet* sheet_ = nullptr;
    bool autoWidth_ = false;
    bool groupingAllowed_ = false;
    bool columnMovingAllowed_ = false;
    bool groupBoxVisible_ = false;
    bool filteringAllowed_ = false;
    bool footerVisible_ = false;
    bool cellMerging_ = false;
    bool autoEdit_ = true;
    bool newItemRow_ = false;
    bool appendingAllowed_ = false;
    bool deletingAllowed_ = false;
    bool syncing_ = false;
    bool syncingSort_ = false;
    bool drawFailureShown_ = false;
    bool fitting_ = false;
    bool ordering_ = false;
    bool savedLayout_ = false;
    bool fittedToRows_ = false;     // fitted to rows as they loaded
    bool columnsFromRows_ = false;  // the columns were made from the fields of loaded rows
    bool loadSeen_ = false;         // a load with rows reached the grid, fitted or not
    QMetaObject::Connection cursorLink_;
    QMetaObject::Connection loadLink_;
    QMetaObject::Connection changeLinks_[2];
    std::vector<int> changedRecords_;  // rows changed since the last widening
    bool widenQueued_ = false;
    int beforePostId_ = 0;
};

class GridBandedTableView : public GridTableView {
    Q_OBJECT
public:
    using GridTableView::GridTableView;
    QStringList bands;  // captions over the columns, by GridColumn::band
    // A fixed band keeps its columns at the left while the others scroll.
    void setBandFixed(int band, bool fixed = true);
    bool isBandFixed(int band) const { return fixedBands_.contains(band); }

protected:
    bool columnMarkedFixed(int column) const override;

private:
    QSet<int> fixedBands_;
};

}  // namespace torva::ui
