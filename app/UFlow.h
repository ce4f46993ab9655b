#pragma once
// TfrmFlow (系统流程图): the flow-chart page, the first child window of the main window, open for
// the whole run. It shows one chart at a time: the overview of flow/main.flc, a menu branch's chart
// (S_Tree_Flow, or a local file in "my" mode) or a subsystem tile's chart (SYS_Class). A double
// click on an object opens the menu function of that text with the role's rights, or shows the
// chart of the branch it names; F10 on a tile's chart edits and stores it.
#include "framework/db/dataset.h"

#include <QWidget>

class QLabel;
class QToolButton;
class QAction;

namespace torva::core {
class Tdm;
}
namespace torva::flow {
class FlowChartView;
}

namespace torva::app {

class TfrmMain;

class TfrmFlow : public QWidget {
    Q_OBJECT
public:
    TfrmFlow(TfrmMain& main, core::Tdm& dm, QWidget* parent = nullptr);

    QLabel* lblSysTopic = nullptr;
    QLabel*& lblTitle = lblSysTopic;     // the name the main window's tests still use
    QToolButton* btnLeftshow = nullptr;  // shows the main window's menu panel again
    flow::FlowChartView* dxFlowChart = nullptr;
    QAction* pp1 = nullptr;  // 回到主界面
    db::Dataset qryMenu;
    db::Dataset qryFlow;

    void LoadChart(db::Dataset& query, flow::FlowChartView& chart);
    void FormShow();
    void pp1Click();  // 回到主界面
    void btnLeftshowClick();
    void dxFlowChartDblClick();
    void dxFlowChartKeyDown(QKeyEvent* event);

    void setTitle(const QString& title);
    // The overview chart, when its file is there.
    void loadMainChart();
    // A local chart file, when it is there.
    void loadChartFile(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfrmMain& main_;
    core::Tdm& dm_;
    bool shown_ = false;
};

}  // namespace torva::app
