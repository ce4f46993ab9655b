#pragma once
// A Qt table model over a Dataset, so grids show and edit its rows. The current row of the
// dataset and of a view are kept in step by the view through setCurrentRow/currentChanged.
#include "framework/db/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace torva::db {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* parent = nullptr);
    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return dataset_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QPointer<Dataset> dataset_;
    std::vector<QMetaObject::Connection> links_;
};

}  // namespace torva::db
