#pragma once
// TfrmSysBizFlow (业务流程图): the administrator edits the flow chart of each menu branch. The
// page 所有菜单 lists every menu node of the level; a click on a branch shows its chart kept in
// S_Tree_Flow, and a double click on the chart opens the chart editor, whose accepted chart is
// stored in the branch's row. The page 我的菜单 lists the administrator's own menu and shows the
// local chart files of flow/ beside the program's current folder; charts edited there are saved
// only with the editor's save command. Both trees show the main window's menu query.
#include "framework/forms/UbaseTree.h"

namespace torva::ui {
class DbTreeView;
}
namespace torva::flow {
class FlowChartView;
}

namespace torva::admin {

// The base's page tsTree with tvLeft is 所有菜单.
class TfrmSysBizFlow : public forms::TfrmBaseTree {
    Q_OBJECT
public:
    explicit TfrmSysBizFlow(QWidget* parent = nullptr);

    QWidget* TabSheet1 = nullptr;  // 我的菜单
    ui::DbTreeView* tvLeft1 = nullptr;
    flow::FlowChartView* dxFlowChart = nullptr;
    db::Dataset qryFlow;
    int FlowNodeID = 0;  // the branch whose chart is shown on 所有菜单, 0 for none

    void spdQueryClick() override;
    void spdRefreshClick() override;
    void tvLeftClick();
    void tvLeft1Click();  // the tree on 我的菜单
    void dxFlowChartDblClick();
    void tsTreeShow();
    void TabSheet1Show();  // 我的菜单

private:
    void attachMenu(db::Dataset* menu);
    void forgetBranch();
    void loadStoredChart();
    void loadFileIfExists(const QString& path);
    bool onAllMenus() const;
};

}  // namespace torva::admin
