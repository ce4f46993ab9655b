#pragma once
// FTP client of the data exchange over libcurl: one handle kept between operations, so "connected"
// means logged in and not yet disconnected. Active mode (the server opens the data connection),
// binary transfers; the user and password go into options, never into a URL or a message. Folders
// are absolute paths ending with "/"; names are sent percent-encoded as UTF-8.
#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <vector>

namespace torva::platform {

class FtpError : public std::runtime_error {
public:
    explicit FtpError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

struct FtpEntry {
    QString name;
    bool isDir = false;
    qint64 size = 0;
    QDateTime modified;
};

// One line of a LIST reply in the Unix or the DOS style; false for lines of neither (totals, blanks).
bool parseFtpListLine(const QString& line, FtpEntry& entry, const QDate& today = QDate::currentDate());

class FtpClient {
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects and logs in; the folder is then the home folder of the account.
    void connectTo(const QString& host, int port, const QString& user, const QString& password);
    void disconnect();
    bool connected() const { return connected_; }
    QString homeDir() const { return home_; }
    QString currentDir() const { return dir_; }

    // Absolute, or relative to the current folder; checked by the server (CWD).
    void changeDir(const QString& path);
    // One folder up; the root stays the root.
    void changeDirUp();
    std::vector<FtpEntry> list();
    // The size the server gives for a file of the current folder (reply 213), -1 when it gives none.
    qint64 size(const QString& name);
    void remove(const QString& name);
    void makeDir(const QString& name);
    void removeDir(const QString& name);
    void put(const QString& localPath, const QString& name);
    // Into localPath; a failed transfer leaves no file there.
    void get(const QString& name, const QString& localPath);

private:
    QString url(const QString& name = {}) const;
    void perform(const char* what);
    void quote(const QString& command);
    void reset();

    void* curl_ = nullptr;
    bool connected_ = false;
    QString host_, user_, password_, home_, dir_ = QStringLiteral("/");
    int port_ = 21;
    char error_[256] = {};
};

}  // namespace torva::platform
