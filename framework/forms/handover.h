#pragma once
// The node context the main window hands to the screen it opens: written just before a screen
// is created, read by the screen while it is created.
#include <QString>
#include <functional>

namespace torva::db {
class Dataset;
}

namespace torva::forms {

struct HandOver {
    QString NodeID;
    QString NodeText;
    QString MainSQL;
    QString OrderSQL;
    int SubSysID = 0;
    bool CanAdd = false, CanEdit = false, CanDelete = false, CanExport = false, CanPrint = false,
         CanAudit = false;
    // The user wants the main window's menu panel; screens hide it while they are shown.
    bool MenuPanelShown = true;
    std::function<void(bool visible)> setMenuPanelVisible;
    std::function<bool()> menuPanelVisible;
    // The main window's menu query, and its reload in a mode ("all" or "my"), for the chart
    // administration screen; set while the main window lives.
    db::Dataset* menuQuery = nullptr;
    std::function<void(const QString& mode)> reloadMenu;
};

// The one hand-over of the running program.
HandOver& handOver();

}  // namespace torva::forms
