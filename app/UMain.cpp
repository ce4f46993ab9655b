#include "app/UMain.h"

#include "framework/core/Udm.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace torva::app {

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("dazAVOvire"));
    mdi = new QMdiArea(this);
    setCentralWidget(mdi);
    stsServer = new QLabel(this);
    statusBar()->addWidget(stsServer);
    if (core::dm) {
        const QString server = core::dm->LinkIP.isEmpty() ? QStringLiteral("本地") : core::dm->LinkIP;
        stsServer->setText(server + QStringLiteral(" / ") + core::dm->LinkBizDB);
    }
    resize(1200, 800);
}

}  // namespace torva::app
