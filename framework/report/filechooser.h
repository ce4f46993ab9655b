#pragma once
// The file dialogs of the preview and the designer, run through the modal runner so tests can
// answer them by object name.
#include <QString>

class QWidget;

namespace torva::report {

// The chosen file, with the default suffix added when a saved name has none; empty when cancelled.
QString chooseFile(QWidget* parent, const QString& objectName, const QString& filter, bool save,
                   const QString& defaultSuffix = {}, const QString& start = {});

}  // namespace torva::report
