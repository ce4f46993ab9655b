/*
 * Turns dataset rows into a chart in two stages: reload() copies the cells into categories_ and
 * values_, then rebuilds the series and axes from those copies. The constructor, setDataset() and
 * setRecords() all end in reload(), and the dataset's change signals call it too. The accessors
 * therefore report what was last drawn, not what the dataset holds at the moment.
 */
#include "framework/ui/chart.h"

#include "framework/db/dataset.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace torva::ui {

DataChart::DataChart(Kind kind, QString categoryField, std::vector<ChartSeries> series, QWidget* parent)
    : QWidget(parent), kind_(kind), categoryField_(std::move(categoryField)), series_(std::move(series)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QChartView(new QChart, this);
    view_->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(view_);
    reload();
}

QChart* DataChart::chart() const {
    return view_->chart();
}

std::vector<double> DataChart::values(size_t series) const {
    return series < values_.size() ? values_[series] : std::vector<double>{};
}

void DataChart::setDataset(db::Dataset* dataset) {
    // The old links go first, or destroying a former dataset would null the pointer to its
    // successor.
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    dataset_ = dataset;
    if (dataset_) {
        const auto redraw = [this] { reload(); };
        connections_ = {connect(dataset_, &db::Dataset::reset, this, redraw),
                        connect(dataset_, &db::Dataset::rowChanged, this, redraw),
                        connect(dataset_, &db::Dataset::rowInserted, this, redraw),
                        connect(dataset_, &db::Dataset::rowRemoved, this, redraw),
                        connect(dataset_, &db::Dataset::destroyed, this, [this] { dataset_ = nullptr; })};
    }
    reload();
}

void DataChart::setRecords(std::function<std::vector<int>()> records) {
    records_ = std::move(records);
    reload();
}

void DataChart::reload() {
    categories_.clear();
    // Every series gets a list even when there is no open dataset, because the drawing below
    // indexes values_ by series.
    values_.assign(series_.size(), {});
    if (dataset_ && dataset_->active()) {
        const int category = dataset_->fieldIndex(categoryField_);
        std::vector<int> columns;
        for (const ChartSeries& s : series_) columns.push_back(dataset_->fieldIndex(s.field));
        std::vector<int> rows;
        if (records_) {
            rows = records_();
        } else {
            for (int r = 0; r < dataset_->recordCount(); ++r) rows.push_back(r);
        }
        for (int r : rows) {
            // Record numbers outside the dataset are skipped: with 3 rows, a list of 2, 5, 0 draws
            // rows 2 and 0.
            if (r < 0 || r >= dataset_->recordCount())
                continue;
            // An unknown field yields an empty label or 0 instead of a gap, so categories and
            // values stay equally long.
            categories_ << (category >= 0 ? dataset_->cell(r, category).toString().trimmed() : QString());
            for (size_t s = 0; s < series_.size(); ++s)
                values_[s].push_back(columns[s] >= 0 ? dataset_->cell(r, columns[s]).toDouble() : 0.0);
        }
    }

    QChart* c = view_->chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        // Removing an axis hands its ownership back to the caller, hence the delete;
        // removeAllSeries() deletes the series itself.
        c->removeAxis(axis);
        delete axis;
    }
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories_);
    c->addAxis(axisX, Qt::AlignBottom);
    if (kind_ == Kind::Bars) {
        auto* bars = new QBarSeries;
        for (size_t s = 0; s < series_.size(); ++s) {
            auto* set = new QBarSet(series_[s].title);
            for (double v : values_[s]) *set << v;
            bars->append(set);
        }
        c->addSeries(bars);
        auto* axisY = new QValueAxis;
        c->addAxis(axisY, Qt::AlignLeft);
        // A series can be attached only to an axis of the same chart, so both are added
        // beforehand.
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
        return;
    }
    QValueAxis* left = nullptr;
    QValueAxis* right = nullptr;
    for (size_t s = 0; s < series_.size(); ++s) {
        auto* line = new QLineSeries;
        line->setName(series_[s].title);
        line->setPointsVisible(true);
        // The x value is the position among the drawn rows, which is where the category axis
        // centres that label.
        for (size_t i = 0; i < values_[s].size(); ++i) line->append(double(i), values_[s][i]);
        c->addSeries(line);
        // The reference stores a new axis in left or right for later rounds: of three series, the
        // second creates the right axis and the third reuses it.
        QValueAxis*& axis = s == 0 ? left : right;
        if (!axis) {
            axis = new QValueAxis;
            c->addAxis(axis, s == 0 ? Qt::AlignLeft : Qt::AlignRight);
        }
        line->attachAxis(axisX);
        line->attachAxis(axis);
    }
}

}  // namespace torva::ui
