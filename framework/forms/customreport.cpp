/*
 * Holds the two sets of report hooks, each one shared object whose functions stay empty until
 * assigned, and builds custom report paths.
 */
#include "framework/forms/customreport.h"

#include "framework/forms/Ubase.h"

#include <QDir>

namespace torva::forms {

GridReporting& gridReporting() {
    static GridReporting hooks;
    return hooks;
}

CustomReporting& customReporting() {
    static CustomReporting hooks;
    return hooks;
}

bool isBareTemplateName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString customReportPath(const QString& templateName) {
    // Trimmed before the check, so " order " gives order.rmf while a name of blanks gives an empty
    // path.
    const QString name = templateName.trimmed();
    if (!isBareTemplateName(name))
        return {};
    return QDir(TfrmBase::reportFolder()).filePath(name + QStringLiteral(".rmf"));
}

}  // namespace torva::forms
