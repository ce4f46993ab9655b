/*
 * Shows each row of a dataset as a framed card with one "caption：value" line for each visible
 * field. Any linked change of the dataset throws all cards away and builds them anew, so no card
 * is ever updated in place. The layout always ends in a stretch item, and both the building and
 * the counting of cards rely on it.
 */
#include "framework/ui/gridcard.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace torva::ui {

GridCardView::GridCardView(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("tvCard"));
    setWidgetResizable(true);
    cards_ = new QWidget(this);
    layout_ = new QVBoxLayout(cards_);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(6);
    // The closing stretch keeps the cards at the top; it must be there before the first rebuild or
    // cardCount.
    layout_->addStretch();
    setWidget(cards_);
}

void GridCardView::setDataset(db::Dataset* dataset) {
    for (const auto& link : links_) disconnect(link);
    links_.clear();
    dataset_ = dataset;
    if (dataset) {
        links_.push_back(connect(dataset, &db::Dataset::reset, this, &GridCardView::rebuild));
        // Cards hold copies of the values as text, so a changed row needs a rebuild too.
        links_.push_back(connect(dataset, &db::Dataset::rowChanged, this, &GridCardView::rebuild));
        links_.push_back(connect(dataset, &db::Dataset::rowInserted, this, &GridCardView::rebuild));
        links_.push_back(connect(dataset, &db::Dataset::rowRemoved, this, &GridCardView::rebuild));
    }
    rebuild();
}

QString GridCardView::valueText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::Double:
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. From 1e15
            // upwards the 'g' format turns to an exponent.
            return QString::number(value.toDouble(), 'g', 15);
        default:
            return value.toString();
    }
}

void GridCardView::rebuild() {
    // Stops at one item, the stretch. takeAt hands over the layout item, which does not own its
    // widget, so both are deleted.
    while (layout_->count() > 1) {
        QLayoutItem* item = layout_->takeAt(0);
        delete item->widget();
        delete item;
    }
    // With controls disabled the view stays empty until a later signal or setDataset rebuilds it.
    if (!dataset_ || !dataset_->active() || dataset_->controlsDisabled())
        return;
    const auto& fields = dataset_->fieldDefs();
    for (int row = 0; row < dataset_->recordCount(); ++row) {
        auto* card = new QFrame(cards_);
        card->setObjectName(QStringLiteral("card"));
        card->setFrameShape(QFrame::StyledPanel);
        auto* lines = new QVBoxLayout(card);
        lines->setContentsMargins(6, 4, 6, 4);
        lines->setSpacing(1);
        for (int f = 0; f < int(fields.size()); ++f) {
            // f is both the field's index and the cell's column, so a hidden field is skipped
            // without renumbering the rest.
            if (!fields[size_t(f)].visible)
                continue;
            const QString caption =
                fields[size_t(f)].caption.isEmpty() ? fields[size_t(f)].name : fields[size_t(f)].caption;
            auto* line = new QLabel(caption + QStringLiteral("：") + valueText(dataset_->cell(row, f)), card);
            // Keeps a value such as "<b>" as typed instead of letting the label read it as rich
            // text.
            line->setTextFormat(Qt::PlainText);
            lines->addWidget(line);
        }
        // Inserts before the stretch: with three cards the count is 4, so the next goes in at
        // index 3, keeping row order.
        layout_->insertWidget(layout_->count() - 1, card);
    }
}

int GridCardView::cardCount() const {
    return layout_->count() - 1;
}

QStringList GridCardView::cardLines(int card) const {
    QStringList out;
    // Also keeps out the stretch's index, whose item has no widget. An index out of range gives an
    // empty list.
    if (card < 0 || card >= cardCount())
        return out;
    const QWidget* frame = layout_->itemAt(card)->widget();
    for (const QLabel* line : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) out << line->text();
    return out;
}

}  // namespace torva::ui
