#pragma once
// TfrmFlow: the flow-chart page, the first child window of the main window. It shows the chart of
// the whole system, of a menu branch or of a subsystem tile, titled above the chart.
#include <QWidget>

class QLabel;
class QToolButton;

namespace torva::app {

class TfrmFlow : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFlow(QWidget* parent = nullptr);
    QLabel* lblTitle = nullptr;
    QToolButton* btnLeftshow = nullptr;  // shows the main window's menu panel again

    void clearChart();
    void setTitle(const QString& title);
    // Chart data as stored in files and in the database.
    void loadChart(const QByteArray& chart, int backgroundColor);
    void loadChartFile(const QString& path);
    const QByteArray& chart() const { return chart_; }

Q_SIGNALS:
    void showMenuPanelClicked();

private:
    QByteArray chart_;
};

}  // namespace torva::app
