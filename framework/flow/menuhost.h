#pragma once
// The main window's menu as the chart administration screen uses it: the menu query its trees
// show, and the menu's reload in a mode ("all" or "my"). The main window fills it in for as long
// as it lives; empty otherwise.
#include <QString>
#include <functional>

namespace torva::db {
class Dataset;
}

namespace torva::flow {

struct MenuHost {
    db::Dataset* menuQuery = nullptr;
    std::function<void(const QString& mode)> reloadMenu;
};

MenuHost& menuHost();

}  // namespace torva::flow
