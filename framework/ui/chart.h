#pragma once
// DataChart: a chart of the rows of a dataset over Qt Charts, for the chart pages beside the
// grids. Each row is one category (the text of the category field, in row order); each series
// charts one numeric field, an empty value counting as 0. Bars put all series on one value axis;
// lines give the first series the left axis and the others one axis on the right, so an amount
// and a quantity of very different size both stay readable. The chart follows its dataset: it is
// drawn again whenever the dataset's rows change.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QChart;
class QChartView;

namespace torva::db {
class Dataset;
}

namespace torva::ui {

struct ChartSeries {
    QString field;
    QString title;
};

class DataChart : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bars, Lines };

    DataChart(Kind kind, QString categoryField, std::vector<ChartSeries> series, QWidget* parent = nullptr);

    // Follows dataset from now on (none: an empty chart).
    void setDataset(db::Dataset* dataset);
    // The records to draw, in their order (a grid's visible records as it filters and sorts them);
    // none set: every row in dataset order. The caller reloads when that order changes.
    void setRecords(std::function<std::vector<int>()> records);
    // Draws the dataset's current rows.
    void reload();

    // What is drawn: the categories and the values of series i, in row order.
    QStringList categories() const { return categories_; }
    std::vector<double> values(size_t series) const;
    QChart* chart() const;

private:
    Kind kind_;
    QString categoryField_;
    std::vector<ChartSeries> series_;
    db::Dataset* dataset_ = nullptr;
    std::function<std::vector<int>()> records_;
    QChartView* view_ = nullptr;
    QStringList categories_;
    std::vector<std::vector<double>> values_;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace torva::ui
