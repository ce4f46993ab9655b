#pragma once
// Qt's own dialogs (file, colour, print, page set-up) and standard buttons speak the program's
// language: the Chinese catalogue of Qt's base module, from Qt's translations folder.
class QCoreApplication;

namespace torva::ui {

// Installs Qt's Chinese catalogue on the application, which owns it; false when the catalogue is not
// installed on this machine (Qt's texts then stay English, nothing else changes).
bool installQtTranslations(QCoreApplication& app);

}  // namespace torva::ui
