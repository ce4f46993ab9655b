#pragma once
// The node context the main window hands to the screen it opens: written just before a screen
// is created, read by the screen while it is created.
#include <QString>
#include <functional>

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
};

// The one hand-over of the running program.
HandOver& handOver();

}  // namespace torva::forms
