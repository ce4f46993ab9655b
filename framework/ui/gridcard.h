#pragma once
// The grid's card view: one card per record of its dataset, each a framed block of caption and
// value lines (one line a field, in the dataset's field order), stacked top to bottom in a
// scroll area. It follows the dataset: opened, closed, refreshed or a row changed, the cards are
// laid out again.
#include "framework/db/dataset.h"

#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

namespace torva::ui {

class GridCardView : public QScrollArea {
    Q_OBJECT
public:
    explicit GridCardView(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return dataset_; }

    int cardCount() const;
    // The lines of a card as shown: "caption：value".
    QStringList cardLines(int card) const;
    // The text a value shows on a card.
    static QString valueText(const QVariant& value);

private:
    void rebuild();

    QPointer<db::Dataset> dataset_;
    QWidget* cards_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::vector<QMetaObject::Connection> links_;
};

}  // namespace torva::ui
