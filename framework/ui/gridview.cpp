#include "framework/ui/gridview.h"

#include "framework/ui/messages.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace torva::ui {

namespace {

QString typeName(db::FieldType t) {
    switch (t) {
        case db::FieldType::String:
            return QStringLiteral("String");
        case db::FieldType::Integer:
            return QStringLiteral("Integer");
        case db::FieldType::Float:
            return QStringLiteral("Float");
        case db::FieldType::DateTime:
            return QStringLiteral("DateTime");
        case db::FieldType::Boolean:
            return QStringLiteral("Boolean");
        case db::FieldType::Blob:
            return QStringLiteral("Blob");
        case db::FieldType::Unknown:
            break;
    }
    return QStringLiteral("Variant");
}

}  // namespace

class GridColumnsModel : public QAbstractTableModel {
public:
    explicit GridColumnsModel(GridTableView* view) : QAbstractTableModel(view), view_(view) {}

    void relink() {
        for (auto& l : links_) disconnect(l);
        links_.clear();
        db::Dataset* d = view_->dataset_;
        if (!d)
            return;
        links_.push_back(connect(d, &db::Dataset::reset, this, [this] {
            beginResetModel();
            endResetModel();
        }));
        links_.push_back(connect(d, &db::Dataset::rowChanged, this, [this](int row) {
            if (row >= 0)
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        }));
        links_.push_back(connect(d, &db::Dataset::rowInserted, this, [this](int row) {
            beginInsertRows({}, row, row);
            endInsertRows();
        }));
        links_.push_back(connect(d, &db::Dataset::rowRemoved, this, [this](int row) {
            beginRemoveRows({}, row, row);
            endRemoveRows();
        }));
    }
    void resetAll() {
        beginResetModel();
        endResetModel();
    }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !view_->dataset_ ? 0 : view_->dataset_->recordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(view_->columns_.size());
    }
    int fieldOf(int column) const {
        if (!view_->dataset_ || column < 0 || column >= int(view_->columns_.size()))
            return -1;
        return view_->dataset_->fieldIndex(view_->columns_[size_t(column)]->fieldName);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return view_->displayText(index.row(), index.column());
        if (role == Qt::EditRole)
            return view_->dataset_->cell(index.row(), fieldOf(index.column()));
        if (role == Qt::TextAlignmentRole)
            return int(view_->columns_[size_t(index.column())]->alignment);
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        db::Dataset* d = view_->dataset_;
        const int field = fieldOf(index.column());
        if (!d || field < 0 || role != Qt::EditRole)
            return false;
        try {
            if (d->recNo() != index.row())
                d->setRecNo(index.row());
            d->edit();
            d->field(field).setValue(value);
        } catch (const db::DbError&) {
            return false;
        }
        return true;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (o == Qt::Vertical)
            return section + 1;
        if (section < 0 || section >= int(view_->columns_.size()))
            return {};
        return view_->columns_[size_t(section)]->caption;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int field = fieldOf(index.column());
        if (field >= 0 && !view_->columns_[size_t(index.column())]->readOnly && !view_->dataset_->readOnly())
            f |= Qt::ItemIsEditable;
        return f;
    }

private:
    GridTableView* view_;
    std::vector<QMetaObject::Connection> links_;
};

GridTableView::GridTableView(QWidget* parent) : QTableView(parent) {
    model_ = new GridColumnsModel(this);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->setMinimumHeight(24);
    verticalHeader()->setDefaultSectionSize(22);
}

GridTableView::~GridTableView() = default;

void GridTableView::setDataset(db::Dataset* dataset) {
    disconnect(cursorLink_);
    dataset_ = dataset;
    model_->relink();
    model_->resetAll();
    if (dataset)
        cursorLink_ = connect(dataset, &db::Dataset::currentChanged, this, [this](int row) {
            if (row >= 0 && currentIndex().row() != row)
                setCurrentIndex(model_->index(row, qMax(0, currentIndex().column())));
        });
}

GridColumn& GridTableView::addColumn(const QString& caption, const QString& fieldName, int width) {
    model_->beginReset();
    auto column = std::make_unique<GridColumn>();
    column->caption = caption;
    column->fieldName = fieldName;
    column->width = width;
    columns_.push_back(std::move(column));
    model_->endReset();
    applyColumns();
    return *columns_.back();
}

void GridTableView::createColumnsFromFields() {
    clearColumns();
    if (!dataset_)
        return;
    for (const db::FieldDef& f : dataset_->fieldDefs()) addColumn(f.caption, f.name);
}

void GridTableView::clearColumns() {
    model_->beginReset();
    columns_.clear();
    model_->endReset();
}

QString GridTableView::valueTypeName(int i) const {
    if (!dataset_)
        return typeName(db::FieldType::Unknown);
    const int field = dataset_->fieldIndex(columns_[size_t(i)]->fieldName);
    return typeName(field < 0 ? db::FieldType::Unknown : dataset_->fieldDefs()[size_t(field)].type);
}

void GridTableView::applyColumns() {
    for (int i = 0; i < columnCount(); ++i) {
        setColumnHidden(i, !columns_[size_t(i)]->visible);
        if (!autoWidth_)
            QTableView::setColumnWidth(i, columns_[size_t(i)]->width);
    }
    horizontalHeader()->setSectionResizeMode(autoWidth_ ? QHeaderView::Stretch : QHeaderView::Interactive);
}

int GridTableView::columnWidthOf(int i) const {
    return autoWidth_ ? QTableView::columnWidth(i) : columns_[size_t(i)]->width;
}

void GridTableView::setColumnWidthOf(int i, int width) {
    columns_[size_t(i)]->width = width;
    if (!autoWidth_)
        QTableView::setColumnWidth(i, width);
}

void GridTableView::setAutoWidth(bool on) {
    autoWidth_ = on;
    applyColumns();
}

QString GridTableView::displayText(int row, int column) const {
    if (!dataset_)
        return {};
    const GridColumn& c = *columns_[size_t(column)];
    const QVariant& v = dataset_->cell(row, dataset_->fieldIndex(c.fieldName));
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(c.displayFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                                 : c.displayFormat);
    if (v.typeId() == QMetaType::Double) {
        if (c.displayFormat.startsWith(QLatin1String("0."))) {
            const int decimals = int(c.displayFormat.size() - 2);
            return QString::number(v.toDouble(), 'f', decimals);
        }
        return QString::number(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

void GridTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!dataset_ || !current.isValid() || current.row() == dataset_->recNo())
        return;
    try {
        dataset_->setRecNo(current.row());
    } catch (const db::DbError& e) {
        // A refused post keeps the dataset on its row; the view follows it back.
        ui::warning(e.message());
        setCurrentIndex(model_->index(dataset_->recNo(), current.column()));
    }
}

}  // namespace torva::ui
