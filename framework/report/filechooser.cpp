#include "framework/report/filechooser.h"

#include "framework/ui/messages.h"

#include <QFileDialog>
#include <QFileInfo>

namespace torva::report {

QString chooseFile(QWidget* parent, const QString& objectName, const QString& filter, bool save,
                   const QString& defaultSuffix, const QString& start) {
    QFileDialog dialog(parent, QString(), start, filter);
    dialog.setObjectName(objectName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().front();
    if (save && !defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix;
    return path;
}

}  // namespace torva::report
