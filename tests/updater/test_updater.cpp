// The updater driven in-process against the test databases and a program folder of its own: the
// whole update from the version record, its failures and refusals, the wait for a running main
// program, the exit button, and the side picture the window decodes.
#include "framework/platform/jpeg.h"
#include "tests/support/testdb.h"
#include "updater/Uonline.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

using namespace torva;
using updater::TFmCheckUpDate;

namespace {

const QString kSucceeded = QStringLiteral("系统升级成功！");
const QString kFailed = QStringLiteral("系统升级失败，请与系统管理员联系,现在将使用现有版本！");
// Both programs are real shell scripts, so a test can run the installed file and tell old from new
// by its output.
const QByteArray kOldProgram = "#!/bin/sh\necho old\n";
const QByteArray kNewProgram = "#!/bin/sh\necho new\n";
// Mode 0750. It differs from the 0755 below, which lets a test see whether a mode was kept or
// newly given.
constexpr QFileDevice::Permissions kRwxRx_ = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup;
constexpr QFileDevice::Permissions kRwxRxRx = kRwxRx_ | QFileDevice::ReadOther | QFileDevice::ExeOther;
// Mode 0644, without any execute bit, as a file on a share may have.
constexpr QFileDevice::Permissions kRwR_R_ =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Must return void, because ASSERT_TRUE leaves the function with a plain return. A failure is
// recorded but does not stop the calling test by itself.
void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    f.write(bytes);
    f.close();
    ASSERT_TRUE(f.setPermissions(permissions));
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // The marker keeps a missing file distinct from an empty one in the comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Owner, group and other bits only (Qt reports the owner's bits twice).
QFileDevice::Permissions modeOf(const QString& path) {
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Gives each test a program folder with the old program and sys.ini, and a share with the new
// program, both inside the test's own folder. Tests either show the window, which takes the paths
// from the version record, or call UpdateProgram() with paths of their own; then they check the
// messages, the files and the recorded starts and ends.
class UpdaterTest : public test::DbTest {
protected:
    void SetUp() override {
        // Comes first: it makes the folder and writes the sys.ini that copySysIni() needs.
        DbTest::SetUp();
        prog = QDir(folder()).filePath(QStringLiteral("prog"));
        share = QDir(folder()).filePath(QStringLiteral("share"));
        QDir().mkpath(prog);
        QDir().mkpath(share);
        copySysIni();
        oldExe = QDir(prog).filePath(QStringLiteral("Torva"));
        writeFile(oldExe, kOldProgram, kRwxRx_);
        writeFile(QDir(share).filePath(QStringLiteral("Torva")), kNewProgram, kRwR_R_);
    }

    // The fixture writes sys.ini into the test's folder; the updater reads it from its own.
    void copySysIni() {
        const QString target = QDir(prog).filePath(QStringLiteral("sys.ini"));
        // QFile::copy does not overwrite, so a second call, after a test has rewritten sys.ini,
        // needs the old copy gone.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QDir(folder()).filePath(QStringLiteral("sys.ini")), target));
    }

    void setUpUrl(const QString& upUrl) {
        EXPECT_DB(
            dm->conSys.exec(QStringLiteral("update SYS_Version set UpUrl = :url where exename = 'Torva'"),
                            {{QStringLiteral("url"), upUrl}}));
    }

    // A window whose program starts and end are recorded instead of done.
    std::unique_ptr<TFmCheckUpDate> makeForm() {
        // The window is given prog as its program folder, so the real folder of the test binary is
        // not touched.
        auto form = std::make_unique<TFmCheckUpDate>(prog);
        form->quitProgram = [this] { ++quits; };
        // Reports success without starting anything; the path is kept for the checks.
        form->startProgram = [this](const QString& program) {
            started << program;
            return true;
        };
        return form;
    }

    // The first show runs the update from the event loop, once the window is on screen.
    static void showAndRun(TFmCheckUpDate& form) {
        // The update does not run inside show() but from the event loop, so the events have to be
        // processed before anything can be checked.
        form.show();
        QCoreApplication::processEvents();
    }

    // For tests that loop over cases: clears what the last case recorded. The files in prog stay
    // as they are, so a case that needs the old program writes it again.
    void reset() {
        quits = 0;
        started.clear();
        user->clear();
    }

    QStringList progFiles() const {
        QStringList names =
            QDir(prog).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        return names;
    }

    // The failure path: the message, the old program untouched and started, the program ended.
    void expectFailedUpdate() {
        // Checks the last message, since an error message may come before it, as with an
        // unreachable server.
        EXPECT_EQ(user->texts().value(user->texts().size() - 1), kFailed);
        EXPECT_EQ(user->messages.back().kind, ui::MsgKind::Warning);
        EXPECT_EQ(readFile(oldExe), kOldProgram);
        EXPECT_EQ(modeOf(oldExe), kRwxRx_);
        EXPECT_EQ(started, QStringList{oldExe});
        EXPECT_EQ(quits, 1);
        // Exactly the two files from SetUp: a failed update leaves no partial file. Folders are
        // not listed here.
        EXPECT_EQ(progFiles(), (QStringList{QStringLiteral("Torva"), QStringLiteral("sys.ini")}));
    }

    QString prog, share, oldExe;
    int quits = 0;
    QStringList started;
};

TEST_F(UpdaterTest, FirstShowReplacesTheProgramKeepingItsModeAndStartsIt) {
    // The expected mode depends on what was there before: 0750 is carried over from the old
    // program, while a first install gets 0755. Neither comes from the source file, which is 0644.
    struct Case {
        const char* name;
        bool oldPresent;
        QFileDevice::Permissions expected;
    };
    // The record's UpUrl has blanks around it; the new file in the share is not executable.
    const Case cases[] = {{"over the old program", true, kRwxRx_}, {"no old program yet", false, kRwxRxRx}};
    // The blanks must be gone from SourceFile, which is compared with the bare share path below.
    setUpUrl(QStringLiteral("  ") + share + QStringLiteral(" "));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Removed in both cases, since the first one leaves the new program in place.
        QFile::remove(oldExe);
        if (c.oldPresent)
            writeFile(oldExe, kOldProgram, kRwxRx_);
        auto form = makeForm();
        showAndRun(*form);
        EXPECT_EQ(form->SourceFile, share + QStringLiteral("/Torva"));
        EXPECT_EQ(form->DestFile, oldExe);
        EXPECT_EQ(form->lbl_info->text(), QStringLiteral("正在进行系统升级，请稍候！"));
        EXPECT_EQ(user->texts(), QStringList{kSucceeded});
        EXPECT_EQ(user->messages.front().kind, ui::MsgKind::Information);
        EXPECT_EQ(readFile(oldExe), kNewProgram);
        EXPECT_EQ(modeOf(oldExe), c.expected);
        EXPECT_EQ(progFiles(), (QStringList{QStringLiteral("Torva"), QStringLiteral("sys.ini")}));
        EXPECT_EQ(started, QStringList{oldExe});
        EXPECT_EQ(quits, 1);
        // Runs the installed file for real, which proves that its execute bit works and its
        // content is whole.
        QProcess run;
        run.start(oldExe, {});
        ASSERT_TRUE(run.waitForFinished(5000));
        EXPECT_EQ(run.readAllStandardOutput(), QByteArray("new\n"));
    }
}

TEST_F(UpdaterTest, MissingSourceKeepsTheOldProgramAndStartsIt) {
    // The folder exists but holds no Torva, so the failure comes from the missing file and not
    // from a missing folder.
    QDir().mkpath(QDir(share).filePath(QStringLiteral("empty")));
    setUpUrl(QDir(share).filePath(QStringLiteral("empty")));
    auto form = makeForm();
    showAndRun(*form);
    EXPECT_EQ(user->texts(), QStringList{kFailed});
    expectFailedUpdate();
}

// Names the record might carry, each trying to reach outside the program folder. Every source a
// careless copy would read exists, so only the refusal keeps the files out.
TEST_F(UpdaterTest, NameWithAFolderPartIsRefused) {
    const QString up = QDir(share).filePath(QStringLiteral("up"));
    QDir().mkpath(QDir(up).filePath(QStringLiteral("sub")));
    QDir().mkpath(QDir(prog).filePath(QStringLiteral("sub")));
    writeFile(QDir(up).filePath(QStringLiteral("sub/Torva")), kNewProgram, kRwxRxRx);
    // On Linux a backslash is an ordinary character, so this is one file directly in up, with the
    // backslash in its name.
    writeFile(QDir(up).filePath(QStringLiteral("sub\\Torva")), kNewProgram, kRwxRxRx);
    writeFile(up + QStringLiteral("/:Torva"), kNewProgram, kRwxRxRx);
    // Where "../Torva" would land when joined to the program folder.
    const QString outside = QDir(folder()).filePath(QStringLiteral("Torva"));
    // ":Torva" is a resource path to Qt: joined to no folder, it would land in the working folder.
    for (const char* name : {"../Torva", "sub/Torva", " sub/Torva ", "sub\\Torva", "..", ".", ":Torva"}) {
        SCOPED_TRACE(name);
        reset();
        auto form = makeForm();
        // Called directly, without showing the window, so the version record and the database play
        // no part.
        form->UpdateProgram(up, QString::fromLatin1(name));
        EXPECT_EQ(user->texts(), QStringList{kFailed});
        expectFailedUpdate();
        EXPECT_FALSE(QFile::exists(outside));
        // Torva, sys.ini and sub, nothing more. Unlike progFiles(), this count includes folders.
        EXPECT_EQ(QDir(prog).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
        // The target folder of "sub/Torva" exists, so the copy would have had a place to go; it
        // must stay empty.
        EXPECT_TRUE(QDir(QDir(prog).filePath(QStringLiteral("sub"))).isEmpty());
    }
}

TEST_F(UpdaterTest, PathsComeFromTheTrimmedRecord) {
    struct Case {
        QString upUrl, exeName, source, dest;
        bool copied;
    };
    // Tabs are trimmed like spaces, from the folder as well as from the name. With both values
    // empty no path is built at all, and the update counts as failed.
    const Case cases[] = {
        {QStringLiteral(" ") + share + QStringLiteral("\t"), QStringLiteral("Torva"),
         share + QStringLiteral("/Torva"), oldExe, true},
        {share, QStringLiteral("  Torva "), share + QStringLiteral("/Torva"), oldExe, true},
        {{}, {}, {}, {}, false},  // no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.upUrl + QLatin1Char('|') + c.exeName));
        reset();
        // The case before has put the new program here, and the last case has to find the old one.
        writeFile(oldExe, kOldProgram, kRwxRx_);
        auto form = makeForm();
        form->UpdateProgram(c.upUrl, c.exeName);
        EXPECT_EQ(form->SourceFile, c.source);
        EXPECT_EQ(form->DestFile, c.dest);
        EXPECT_EQ(readFile(oldExe), c.copied ? kNewProgram : kOldProgram);
        EXPECT_EQ(user->texts(), QStringList{c.copied ? kSucceeded : kFailed});
        // Holds for failed cases too: the user gets a running program either way.
        EXPECT_EQ(started, QStringList{oldExe});
        EXPECT_EQ(quits, 1);
    }
}

// Without sys.ini there is no server to ask, so the window ends the program without a message,
// without opening a connection and without starting the old version.
TEST_F(UpdaterTest, WithoutSysIniTheProgramEndsAtOnce) {
    setUpUrl(share);
    QFile::remove(QDir(prog).filePath(QStringLiteral("sys.ini")));
    auto form = makeForm();
    showAndRun(*form);
    // Exactly one: the program must not be ended a second time on the way out.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(user->messages.empty());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(form->conSys.isOpen());
    EXPECT_EQ(readFile(oldExe), kOldProgram);
    EXPECT_TRUE(form->lbl_info->text().isEmpty());
}

TEST_F(UpdaterTest, UnreachableServerShowsTheErrorThenFailsOver) {
    setUpUrl(share);
    db::ConnectionSettings wrong = settings;
    // Port 1 on the local machine on PostgreSQL, a folder that does not exist on SQLite; both fail
    // without any outside network.
    wrong.server = test::onPostgres() ? QStringLiteral("127.0.0.1:1")
                                      : QDir(folder()).filePath(QStringLiteral("nowhere"));
    // Written to the test's folder first and then copied, as the updater reads the one in prog.
    writeSysIni(wrong);
    copySysIni();
    auto form = makeForm();
    showAndRun(*form);
    // Two messages in order: the error itself, then the general failure text that
    // expectFailedUpdate() looks for at the end.
    ASSERT_EQ(user->texts().size(), 2) << qPrintable(user->texts().join(QLatin1Char('\n')));
    EXPECT_TRUE(user->texts().front().startsWith(QStringLiteral("产生异常:")));
    // The prefix alone is 5 characters long, so a longer text carries something after it.
    EXPECT_GT(user->texts().front().size(), 5);  // the server's message follows
    EXPECT_EQ(user->messages.front().kind, ui::MsgKind::Warning);
    EXPECT_FALSE(form->conSys.isOpen());
    // The connection failed before the record was read, so no source path was ever set.
    EXPECT_TRUE(form->SourceFile.isEmpty());
    expectFailedUpdate();
}

// The main program still running is given time to end; one that does not end is replaced anyway.
TEST_F(UpdaterTest, WaitsForTheRunningProgramToEnd) {
    struct Case {
        const char* seconds;
        int waitMs;
        qint64 atLeastMs;
    };
    // The first program ends after 1 second, well inside the 10 second limit: the update takes at
    // least 900 ms, and staying under 8000 ms shows it did not sit out the limit. The second runs
    // for 30 seconds, so the wait gives up after 600 ms; 550 leaves room for timer tolerance.
    const Case cases[] = {{"1", 10000, 900}, {"30", 600, 550}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        reset();
        QFile::remove(oldExe);
        // A copy of sleep placed at the program's own path, so the process that runs is really
        // using the file to be replaced. Linux refuses writing into a running executable, which
        // makes the second case a test of replacing it and not just of waiting.
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), oldExe));
        QFile::setPermissions(oldExe, kRwxRx_);
        QProcess running;
        running.start(oldExe, {QString::fromLatin1(c.seconds)});
        ASSERT_TRUE(running.waitForStarted());
        auto form = makeForm();
        form->waitMs = c.waitMs;
        QElapsedTimer timer;
        timer.start();
        form->UpdateProgram(share, QStringLiteral("Torva"));
        const qint64 elapsed = timer.elapsed();
        EXPECT_GE(elapsed, c.atLeastMs);
        EXPECT_LT(elapsed, 8000);
        EXPECT_EQ(readFile(oldExe), kNewProgram);
        EXPECT_EQ(user->texts(), QStringList{kSucceeded});
        // In the second case sleep is still running; it is ended and collected before the QProcess
        // goes out of scope.
        running.kill();
        running.waitForFinished();
    }
}

TEST_F(UpdaterTest, ExitButtonAsksFirst) {
    struct Case {
        ui::MsgButton answer;
        int quits;
    };
    // No keeps the program running with 0 ends recorded, Yes gives 1.
    for (const Case& c : {Case{ui::mbNo, 0}, Case{ui::mbYes, 1}}) {
        SCOPED_TRACE(c.answer);
        reset();
        auto form = makeForm();
        // Queued before the click, because the question is asked and answered while click() is
        // still running.
        user->answer(c.answer);
        form->btnBtn_Cancel->click();
        ASSERT_EQ(user->messages.size(), 1u);
        EXPECT_EQ(user->messages.front().kind, ui::MsgKind::Question);
        EXPECT_EQ(user->messages.front().caption, QStringLiteral("系统提示"));
        EXPECT_EQ(user->messages.front().text, QStringLiteral("确认要退出程序吗？"));
        EXPECT_EQ(user->messages.front().buttons, ui::mbYes | ui::mbNo);
        EXPECT_EQ(quits, c.quits);
        // Leaving by the button starts no program, unlike the end of an update.
        EXPECT_TRUE(started.isEmpty());
    }
}

// Needs no fixture: building the window without showing it reads no sys.ini and opens no database.
TEST(UpdaterWindow, LayoutAndSidePicture) {
    TFmCheckUpDate form(QDir::tempPath());
    EXPECT_EQ(form.objectName(), QStringLiteral("FmCheckUpDate"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("自动更新"));
    EXPECT_EQ(form.size(), QSize(490, 225));
    // Equal limits mean the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.btn_Update->text(), QStringLiteral("升级程序"));
    EXPECT_EQ(form.btnBtn_Cancel->text(), QStringLiteral("退出程序"));
    EXPECT_EQ(form.imgSide->size(), QSize(132, 214));
    EXPECT_TRUE(form.imgSide->hasScaledContents());
    const QPixmap picture = form.imgSide->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(132, 214));
}

// Channel order, damaged bytes and the size bound of the decoder, on the window's own picture.
TEST(Jpeg, DecodesWholeOrRefuses) {
    QFile f(QStringLiteral(":/updater/side.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray jpeg = f.readAll();

    const QImage whole = platform::decodeJpeg(jpeg);
    ASSERT_EQ(whole.size(), QSize(132, 214));
    // Red is 47 and blue 208 here, so swapped channels would miss by 161, far beyond the tolerance
    // of 12 that allows for JPEG loss.
    const QColor corner = whole.pixelColor(2, 2);  // the gradient's top, #2f7fd0
    EXPECT_NEAR(corner.red(), 0x2f, 12);
    EXPECT_NEAR(corner.green(), 0x7f, 12);
    EXPECT_NEAR(corner.blue(), 0xd0, 12);

    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 maxPixels;
        bool decodes;
    };
    // The picture has 132 x 214 = 28248 pixels: the bound of 1 << 20 lets it through, 28247
    // refuses it by one pixel. A cut inside the scan still gives a picture of full size, since the
    // header is whole; a cut inside the header gives none.
    const Case cases[] = {
        {"empty", {}, 1 << 20, false},
        {"not a picture", QByteArray("GIF89a").repeated(50), 1 << 20, false},
        {"header cut off", jpeg.left(40), 1 << 20, false},
        {"scan cut in half", jpeg.left(jpeg.size() / 2), 1 << 20, true},
        {"larger than allowed", jpeg, 132 * 214 - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = platform::decodeJpeg(c.bytes, c.maxPixels);
        // A refused picture is a null QImage, whose size is 0 x 0.
        EXPECT_EQ(image.size(), c.decodes ? QSize(132, 214) : QSize(0, 0));
    }
}

}  // namespace
