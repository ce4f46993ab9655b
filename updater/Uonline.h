#pragma once
// TFmCheckUpDate (unit Uonline): the updater's one window. Once first shown it brings in the new main
// program: it reads the system database link from sys.ini beside the updater, looks up the version record of
// "Torva" (SYS_Version: UpUrl names the shared folder holding the new file), waits for a running
// Torva to end, replaces it atomically and starts it again; on any failure it starts the version
// already in place. "退出程序" asks first and ends the program.
#include "framework/db/dataset.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace torva::updater {

class TFmCheckUpDate : public QDialog {
    Q_OBJECT
public:
    // programFolder empty: the updater's own folder. sys.ini, data/ and the programs sit there.
    explicit TFmCheckUpDate(const QString& programFolder = {}, QWidget* parent = nullptr);

    QLabel* imgSide = nullptr;
    QLabel* lbl_info = nullptr;
    QProgressBar* pbBar_up = nullptr;
    QPushButton* btn_Update = nullptr;
    QPushButton* btnBtn_Cancel = nullptr;
    db::Connection conSys{db::Database::System};
    db::Dataset qryVersion;

    // Paths of the last update: the new file and the program it replaces.
    QString SourceFile, DestFile;

    // Ends the program; by default a queued quit, so it also works before the event loop runs.
    std::function<void()> quitProgram;
    // Starts a program given by its full path, no arguments, no shell; false when it did not start.
    std::function<bool(const QString& program)> startProgram;
    // Longest wait for a running Torva to exit before the file is replaced anyway.
    int waitMs = 10000;

    QString programFolder() const { return folder_; }

    void FormShow();
    // The steps after the version query, from the record's UpUrl and exename (both empty without
    // a record): paths, wait, copy, message, start, end.
    void UpdateProgram(const QString& upUrl, const QString& exeName);
    // Replaces exeName in the program folder by source once no Torva of that path runs any more;
    // false when the name is not a bare file name or the copy failed (the old file is then intact).
    bool CopyProgram(const QString& source, const QString& exeName);
    void btnBtn_CancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectSystem(const QString& iniPath);
    void waitForExit(const QString& program);

    QString folder_;
    bool shown_ = false;
};

// A bare file name: not empty, no folder part, not "." or "..", and not what Qt reads as a
// resource path (a leading ":").
bool isBareFileName(const QString& name);

}  // namespace torva::updater
