/*
 * Sets the locale first and loads the catalogue second, so the locale stays set even when loading
 * fails.
 */
#include "framework/ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace torva::ui {

void useProgramLocale() {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

bool installQtTranslations(QCoreApplication& app) {
    useProgramLocale();
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that loaded nothing is deleted at once; otherwise it would stay with the
        // application until exit.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace torva::ui
