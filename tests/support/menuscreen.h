#pragma once
// Opens the screen of a menu node as the main window does: the node's hand-over (text, statements,
// subsystem) with the rights given, every right unless told otherwise, the class made through the
// form registry, shown and kept by the caller. A missing node, an unregistered class or a class
// other than the one asked for fails the test and gives null.
#include "framework/core/Udm.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <memory>

namespace torva::test {

struct MenuRights {
    bool add = true, edit = true, remove = true, audit = true, print = true, exportData = true;
};

std::unique_ptr<QWidget> openMenuWidget(core::Tdm& dm, const QString& menuText, MenuRights rights = {});
std::unique_ptr<QWidget> openMenuWidget(core::Tdm& dm, int nodeId, MenuRights rights = {});

template <class Screen, class Node>
std::unique_ptr<Screen> openMenuScreen(core::Tdm& dm, const Node& node, MenuRights rights = {}) {
    std::unique_ptr<QWidget> widget = openMenuWidget(dm, node, rights);
    auto* screen = dynamic_cast<Screen*>(widget.get());
    if (!widget || !screen) {
        ADD_FAILURE_AT(__FILE__, __LINE__) << "the menu node makes no screen of the class asked for";
        return nullptr;
    }
    widget.release();
    return std::unique_ptr<Screen>(screen);
}

}  // namespace torva::test
