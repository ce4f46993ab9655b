#include "framework/forms/customreport.h"

#include "framework/forms/UbaseGrid.h"

#include <QDir>

namespace torva::forms {

CustomReporting& customReporting() {
    static CustomReporting hooks;
    return hooks;
}

bool isBareTemplateName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QString customReportPath(const QString& templateName) {
    const QString name = templateName.trimmed();
    if (!isBareTemplateName(name))
        return {};
    return QDir(TfrmBaseGrid::reportFolder()).filePath(name + QStringLiteral(".rmf"));
}

}  // namespace torva::forms
