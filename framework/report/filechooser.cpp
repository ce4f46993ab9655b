/*
 * Runs one dialog for opening or saving and returns the chosen path, or an empty string when
 * nothing was chosen or replacing a file was declined. After the dialog closes, the suffix is
 * completed first and only then is the file looked for, so the question concerns the name that
 * will be returned.
 */
#include "framework/report/filechooser.h"

#include "framework/ui/messages.h"

#include <QFileDialog>
#include <QFileInfo>

namespace torva::report {

QString chooseFile(QWidget* parent, const QString& objectName, const QString& filter, bool save,
                   const QString& defaultSuffix, const QString& start) {
    QFileDialog dialog(parent, QString(), start, filter);
    dialog.setObjectName(objectName);
    // Qt's own widget dialog can be found by the object name set above.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("确定"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    // The question to replace a file goes through the message service like every other.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().front();
    // Any existing suffix is kept, so "a.b" gets nothing added.
    if (save && !defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix;
    // Declining ends the whole choice like a cancel; the dialog does not open again.
    if (save && QFileInfo::exists(path) &&
        ui::question(QStringLiteral("文件“") + QFileInfo(path).fileName() +
                     QStringLiteral("”已存在，是否覆盖？")) != ui::mbYes)
        return {};
    return path;
}

}  // namespace torva::report
