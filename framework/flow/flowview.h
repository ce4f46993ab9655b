#pragma once
// FlowChartView: shows one flow chart and lets the user select its objects.
//
// Read-only (the default): a click selects the object under the mouse, a double click selects it
// and reports the double click; nothing moves. Editable: objects are moved by dragging, several
// are selected with Ctrl+click or a rubber band, Delete removes the selection, and in connect
// mode a drag from one object to another connects them. Screens read the selection in the order
// it was made (the first selected object is the one a double click landed on) and get every key
// press through keyPressed.
#include "framework/flow/flowchart.h"

#include <QAbstractScrollArea>
#include <QPointF>
#include <functional>

namespace torva::flow {

class FlowChartView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit FlowChartView(QWidget* parent = nullptr);

    const FlowChart& chart() const { return chart_; }
    void setChart(FlowChart chart);
    void clear();
    // Load and save whole charts; a failed load throws FlowError and keeps the shown chart.
    void loadFromData(const QByteArray& data);
    QByteArray saveToData() const { return chart_.save(); }
    void loadFromFile(const QString& path);
    // Loads the file when it exists; a missing file leaves the chart as it is.
    bool loadFromFileIfExists(const QString& path);
    void saveToFile(const QString& path) const { chart_.saveFile(path); }
    QColor color() const { return chart_.color; }
    void setColor(const QColor& color);

    void setReadOnly(bool readOnly);
    bool readOnly() const { return readOnly_; }
    void setConnectMode(bool on);
    bool connectMode() const { return connectMode_; }

    // Object indices in the order they were selected.
    const std::vector<int>& selection() const { return selection_; }
    const FlowObject* firstSelected() const;
    void selectObject(int index, bool add = false);
    void selectAll();
    void clearSelection();
    const std::vector<int>& selectedConnections() const { return selectedConnections_; }

    // Editing, as the editor's commands use it; each reports changed().
    int addObject(FlowObject object);
    void removeSelected();
    bool connectObjects(int fromIndex, int toIndex);
    void moveSelected(QPointF delta);
    // Applies a change to every selected object.
    void updateSelected(const std::function<void(FlowObject&)>& change);

    // The object or connection under a point of the viewport; -1 for none.
    int objectAt(QPoint viewportPos) const;
    int connectionAt(QPoint viewportPos) const;
    // Where an object is shown in the viewport, for tests that click it.
    QPoint viewportPosOf(int index) const;

Q_SIGNALS:
    void doubleClicked();
    void keyPressed(QKeyEvent* event);
    void selectionChanged();
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Drag { None, Move, Band, Connect };
    QPointF toChart(QPoint viewportPos) const;
    QPoint offset() const;
    void updateScrollBars();
    void pressAt(QMouseEvent* event);
    void bandSelect();

    FlowChart chart_;
    bool readOnly_ = true;
    bool connectMode_ = false;
    std::vector<int> selection_;
    std::vector<int> selectedConnections_;
    std::vector<int> bandBase_;
    Drag drag_ = Drag::None;
    QPointF dragStart_;
    QPointF dragLast_;
    int connectFrom_ = -1;
};

}  // namespace torva::flow
