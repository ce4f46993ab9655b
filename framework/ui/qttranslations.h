#pragma once
// Qt's own dialogs (file, colour, print, page set-up), calendars and standard buttons speak the
// program's language: the Chinese catalogue of Qt's base module, from Qt's translations folder,
// and Chinese (China) as the default locale.
class QCoreApplication;

namespace torva::ui {

// Makes Chinese (China) the default locale, so the widgets Qt draws from it (a date editor's
// calendar, its month and day names) are Chinese whatever the machine's locale. Texts the program
// formats itself use their own formats and do not change with it.
void useProgramLocale();

// Sets the program's locale (useProgramLocale) and installs Qt's Chinese catalogue on the
// application, which owns it; false when the catalogue is not installed on this machine (Qt's
// texts then stay English, nothing else changes).
bool installQtTranslations(QCoreApplication& app);

}  // namespace torva::ui
