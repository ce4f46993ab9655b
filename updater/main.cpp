// Plintor: the updater. Torva starts it from their shared folder when the version record names a
// newer version and ends; once shown, the window does the whole update and ends the program.
#include "updater/Uonline.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plintor"));
    QApplication::setApplicationDisplayName(QStringLiteral("更新程序"));
    torva::updater::TFmCheckUpDate form;
    form.show();
    return QApplication::exec();
}
