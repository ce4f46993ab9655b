// The updater's window. Reads sys.ini (DBLINK) and SYS_Version of the system database; copies the
// main program from the folder the record names into the program folder and starts it.
#include "updater/Uonline.h"

#include "framework/core/inicipher.h"
#include "framework/core/inifile.h"
#include "framework/platform/jpeg.h"
#include "framework/ui/messages.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace torva::updater {

namespace {

constexpr char16_t kVersionSql[] = uR"(select * from SYS_Version where exename = :exename)";

// The main program's file name on this platform; its version record is kept under it.
const char16_t kMainExe[] = u"Torva";
const char16_t kException[] = u"产生异常:";
const char16_t kUpdating[] = u"正在进行系统升级，请稍候！";
const char16_t kSucceeded[] = u"系统升级成功！";
const char16_t kFailed[] = u"系统升级失败，请与系统管理员联系,现在将使用现有版本！";

constexpr QFileDevice::Permissions kNewProgramPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// True while another process runs the executable at this canonical path. A process that ended but
// is not yet reaped has no exe link any more, so it counts as ended.
bool programRuns(const QString& canonicalPath) {
    namespace fs = std::filesystem;
    const std::string wanted = QFile::encodeName(canonicalPath).toStdString();
    const std::string self = std::to_string(QCoreApplication::applicationPid());
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid == self ||
            !std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        std::error_code linkError;
        const fs::path exe = fs::read_symlink(it->path() / "exe", linkError);
        if (!linkError && exe.native() == wanted)
            return true;
    }
    return false;
}

QPushButton* addButton(QWidget* parent, const QString& text, const QString& name, const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

bool isBareFileName(const QString& name) {
    // Backslashes count as folder separators too: version records written on Windows use them. Qt
    // takes a name starting with ':' for a resource path, which no folder is joined to.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.startsWith(QLatin1Char(':')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

TFmCheckUpDate::TFmCheckUpDate(const QString& programFolder, QWidget* parent)
    : QDialog(parent),
      qryVersion(this, &conSys),
      folder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                      : QDir(programFolder).absolutePath()) {
    setObjectName(QStringLiteral("FmCheckUpDate"));
    setWindowTitle(QStringLiteral("自动更新"));
    setFixedSize(490, 225);

    imgSide = new QLabel(this);
    imgSide->setObjectName(QStringLiteral("imgSide"));
    imgSide->setGeometry(6, 5, 132, 214);
    imgSide->setScaledContents(true);
    QFile picture(QStringLiteral(":/updater/side.jpg"));
    if (picture.open(QIODevice::ReadOnly))
        imgSide->setPixmap(QPixmap::fromImage(platform::decodeJpeg(picture.readAll())));

    lbl_info = new QLabel(this);
    lbl_info->setObjectName(QStringLiteral("lbl_info"));
    lbl_info->setGeometry(152, 48, 322, 44);
    lbl_info->setWordWrap(true);
    pbBar_up = new QProgressBar(this);
    pbBar_up->setObjectName(QStringLiteral("pbBar_up"));
    pbBar_up->setGeometry(152, 104, 322, 18);
    pbBar_up->setRange(0, 100);
    pbBar_up->setValue(0);
    pbBar_up->setTextVisible(false);
    btn_Update =
        addButton(this, QStringLiteral("升级程序"), QStringLiteral("btn_Update"), {262, 178, 96, 30});
    btnBtn_Cancel =
        addButton(this, QStringLiteral("退出程序"), QStringLiteral("btnBtn_Cancel"), {372, 178, 96, 30});
    connect(btnBtn_Cancel, &QPushButton::clicked, this, [this] {
        try {
            btnBtn_CancelClick();
        } catch (const std::exception& e) {
            qWarning("updater: %s", e.what());
        }
    });

    quitProgram = [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    };
    startProgram = [](const QString& program) {
        return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
    };

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TFmCheckUpDate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // Queued, so the window is on screen behind the messages and shows its status while it waits.
    QMetaObject::invokeMethod(
        this,
        [this] {
            try {
                FormShow();
            } catch (const std::exception& e) {
                qWarning("updater: %s", e.what());
            }
        },
        Qt::QueuedConnection);
}

void TFmCheckUpDate::FormShow() {
    const QString iniPath = QDir(folder_).filePath(QStringLiteral("sys.ini"));
    if (!QFileInfo::exists(iniPath)) {
        quitProgram();
        return;
    }
    connectSystem(iniPath);
    QString upUrl, exeName;
    // Without a connection there is no record, and the update fails over to the version in place.
    if (conSys.isOpen()) {
        try {
            qryVersion.close();
            qryVersion.setSQL(QString::fromUtf16(kVersionSql));
            qryVersion.setParam(QStringLiteral("exename"), QString::fromUtf16(kMainExe));
            qryVersion.open();
            if (!qryVersion.isEmpty()) {
                upUrl = qryVersion.fieldByName(QStringLiteral("UpUrl")).asString();
                exeName = qryVersion.fieldByName(QStringLiteral("exename")).asString();
            }
        } catch (const db::DbError& e) {
            ui::warning(QString::fromUtf16(kException) + e.message());
        }
    }
    UpdateProgram(upUrl, exeName);
}

void TFmCheckUpDate::connectSystem(const QString& iniPath) {
    const core::IniFile ini(iniPath);
    const QString link = QStringLiteral("DBLINK");
    const auto secret = [&](const char* key) {
        return core::decryptIniText(ini.readString(link, QString::fromLatin1(key)), {});
    };
    db::ConnectionSettings s;
    s.server = secret("IP");
    s.sysDb = secret("SYSDB");
    s.bizDb = secret("BIZDB");
    s.user = secret("SA");
    s.password = secret("PWD");
    const QString pgDatabase = ini.readString(link, QStringLiteral("PGDATABASE"));
    if (!pgDatabase.isEmpty())
        s.pgDatabase = pgDatabase;
    s.defaultFolder = QDir(folder_).filePath(QStringLiteral("data"));
    try {
        conSys.open(s);
    } catch (const db::DbError& e) {
        ui::warning(QString::fromUtf16(kException) + e.message());
    }
}

void TFmCheckUpDate::UpdateProgram(const QString& upUrl, const QString& exeName) {
    const QString url = upUrl.trimmed();
    const QString name = exeName.trimmed();
    SourceFile = url.isEmpty() && name.isEmpty() ? QString() : url + QLatin1Char('/') + name;
    // Both programs agree on one folder: the new file goes beside the updater.
    DestFile = name.isEmpty() ? QString() : QDir(folder_).filePath(name);
    lbl_info->setText(QString::fromUtf16(kUpdating));
    try {
        if (CopyProgram(SourceFile, name))
            ui::information(QString::fromUtf16(kSucceeded));
        else
            ui::warning(QString::fromUtf16(kFailed));
        // A refused name is never run; the main program is then started under its own name.
        const QString program = isBareFileName(name) ? name : QString::fromUtf16(kMainExe);
        startProgram(QDir(folder_).filePath(program));
        quitProgram();
    } catch (const std::exception& e) {
        qWarning("updater: %s", e.what());
    }
}

bool TFmCheckUpDate::CopyProgram(const QString& source, const QString& exeName) {
    if (!isBareFileName(exeName))
        return false;
    const QString dest = QDir(folder_).filePath(exeName);
    waitForExit(dest);
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    // Written beside the program and renamed over it, so it is replaced whole or not at all.
    QTemporaryFile out(QDir(folder_).filePath(QLatin1Char('.') + exeName + QStringLiteral(".XXXXXX")));
    if (!out.open())
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            break;
    }
    if (!in.atEnd() || in.error() != QFileDevice::NoError || !out.flush() || ::fsync(out.handle()) != 0)
        return false;
    const QFileDevice::Permissions permissions =
        QFileInfo::exists(dest) ? QFile::permissions(dest) : kNewProgramPermissions;
    if (!out.setPermissions(permissions))
        return false;
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(dest).constData()) != 0)
        return false;
    out.setAutoRemove(false);
    return true;
}

void TFmCheckUpDate::waitForExit(const QString& program) {
    const QString canonical = QFileInfo(program).canonicalFilePath();
    if (canonical.isEmpty())
        return;
    QElapsedTimer waited;
    waited.start();
    // The window keeps painting while the old program closes.
    while (programRuns(canonical) && waited.elapsed() < waitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
}

void TFmCheckUpDate::btnBtn_CancelClick() {
    if (ui::question(QStringLiteral("确认要退出程序吗？"), ui::mbYes | ui::mbNo,
                     QStringLiteral("系统提示")) == ui::mbYes)
        quitProgram();
}

}  // namespace torva::updater
