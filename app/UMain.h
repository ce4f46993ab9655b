#pragma once
// TfrmMain: the multiple-document frame of the program.
#include <QMainWindow>

class QMdiArea;
class QLabel;

namespace torva::app {

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    QMdiArea* mdi = nullptr;
    QLabel* stsServer = nullptr;
};

}  // namespace torva::app
