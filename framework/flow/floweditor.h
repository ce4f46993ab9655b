#pragma once
// FlowChartEditor: the chart editor dialog ("流程图编辑器"). It works on a copy of a chart:
// objects are added with the chosen shape, given a text, a fill colour and a picture, moved,
// connected, deleted and multi-selected; the chart's colour is set; whole charts are opened from
// and saved to .flc files. 确定 accepts the changes, 取消 drops them.
#include "framework/flow/flowview.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace torva::flow {

class FlowChartEditor : public QDialog {
    Q_OBJECT
public:
    explicit FlowChartEditor(const FlowChart& chart, QWidget* parent = nullptr);
    FlowChart chart() const { return view->chart(); }

    FlowChartView* view = nullptr;
    QToolButton *btnAdd = nullptr, *btnConnect = nullptr, *btnDelete = nullptr;
    QToolButton *btnFill = nullptr, *btnPicture = nullptr, *btnNoPicture = nullptr, *btnColor = nullptr;
    QToolButton *btnOpen = nullptr, *btnSave = nullptr;
    QComboBox* cbShape = nullptr;
    QLineEdit* edtText = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    void addObject();
    void chooseFill();
    void choosePicture();
    void chooseColor();
    void openChart();
    void saveChart();

private:
    void selectionMoved();
    QToolButton* tool(const QString& name, const QString& text);
};

// Opens the editor on the chart a view shows; when the editor is left with 确定 the view takes
// the edited chart. True when the changes were accepted.
bool editChart(FlowChartView& chart, QWidget* parent = nullptr);

}  // namespace torva::flow
