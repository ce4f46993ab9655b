#pragma once
// The hourglass while a long run blocks the program; restored when the run ends, however it ends.
#include <QApplication>
#include <QGuiApplication>

namespace torva::ui {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace torva::ui
