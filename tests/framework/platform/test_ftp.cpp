/*
 * Checks the FTP client's list-line parser on fixed lines, then drives one client through a whole
 * session against a loopback server. The session is a single sequence: each step relies on the
 * folders and files left by the steps before it, so they can't be reordered freely. Transferred
 * bytes are also compared on disk, in the server's root folder and in a temporary local folder, so
 * the client's own answers are not the only evidence.
 */
#include "framework/platform/ftp.h"
#include "tests/framework/platform/ftpserver.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using torva::platform::FtpClient;
using torva::platform::FtpEntry;
using torva::platform::FtpError;
using torva::test::LoopbackFtpServer;

namespace {

// A failed open is a fatal failure, but it returns only from this helper; the calling test runs on
// without the file. The bytes reach the disk when f is destroyed at the closing brace.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A file that can't be opened reads the same as an empty one, so a comparison proves something
// only when the expected bytes are not empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FtpListParse, UnixAndDosLines) {
    // The day is fixed because a Unix line that shows a time has no year. Dec 16 is this very day
    // and takes 2026; Dec 20 would lie four days ahead, so it is expected in 2025.
    const QDate today(2026, 12, 16);
    struct Case {
        const char* line;
        bool ok, dir;
        qint64 size;
        const char* name;
        QDateTime when;
    } cases[] = {
        {"-rw-r--r--   1 exch     exch         1536 Dec 16 05:25 0320261216CUST.TXT", true, false, 1536,
         "0320261216CUST.TXT", QDateTime(QDate(2026, 12, 16), QTime(5, 25))},
        {"drwxr-xr-x   2 exch     exch         4096 Mar 15  2025 CHD_OutData", true, true, 4096,
         "CHD_OutData", QDateTime(QDate(2025, 3, 15), QTime(0, 0))},
        {"-rw-r--r--   1 exch     exch           10 Dec 20 23:59 a b.txt", true, false, 10, "a b.txt",
         QDateTime(QDate(2025, 12, 20), QTime(23, 59))},
        {"12-16-26  05:25AM                 1034 0320261216SHIP.TXT", true, false, 1034, "0320261216SHIP.TXT",
         QDateTime(QDate(2026, 12, 16), QTime(5, 25))},
        {"03-15-25  08:05PM       <DIR>          MOT_OutData", true, true, 0, "MOT_OutData",
         QDateTime(QDate(2025, 3, 15), QTime(20, 5))},
        {"total 12", false, false, 0, "", {}},
        {"", false, false, 0, "", {}},
    };
    for (const Case& c : cases) {
        FtpEntry e;
        EXPECT_EQ(torva::platform::parseFtpListLine(QString::fromUtf8(c.line), e, today), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(e.isDir, c.dir) << c.line;
        EXPECT_EQ(e.size, c.size) << c.line;
        EXPECT_EQ(e.name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(e.modified, c.when) << c.line;
    }
}

TEST(FtpClientLoopback, FoldersFilesAndRefusals) {
    LoopbackFtpServer server;
    ASSERT_GT(server.port(), 0);
    QTemporaryDir local;
    FtpClient ftp;
    EXPECT_FALSE(ftp.connected());
    // Without a connection the call throws, so an empty list can't be mistaken for an empty
    // folder.
    EXPECT_THROW(ftp.list(), FtpError);

    // A wrong password is refused and leaves the client disconnected; the message does not hold it.
    try {
        ftp.connectTo(QStringLiteral("127.0.0.1"), server.port(), LoopbackFtpServer::user(),
                      QStringLiteral("wrong-secret"));
        ADD_FAILURE() << "login with a wrong password succeeded";
    } catch (const FtpError& e) {
        EXPECT_FALSE(e.text().contains(QStringLiteral("wrong-secret")));
    }
    EXPECT_FALSE(ftp.connected());
    // An address that would change the URL is refused before anything is sent.
    for (const char* host : {"127.0.0.1/x", "user@127.0.0.1", "127.0.0.1:21", ""})
        EXPECT_THROW(ftp.connectTo(QString::fromLatin1(host), server.port(), LoopbackFtpServer::user(),
                                   LoopbackFtpServer::password()),
                     FtpError)
            << host;

    // The same client object logs in here, so the refused attempts above must leave it usable.
    ftp.connectTo(QStringLiteral("127.0.0.1"), server.port(), LoopbackFtpServer::user(),
                  LoopbackFtpServer::password());
    ASSERT_TRUE(ftp.connected());
    EXPECT_EQ(ftp.homeDir(), QStringLiteral("/"));

    ftp.makeDir(QStringLiteral("ftpdir"));
    // An absolute path with a slash at its end; the change to CHD_OutData below is relative.
    // currentDir() is expected to end in a slash either way.
    ftp.changeDir(QStringLiteral("/ftpdir/"));
    ftp.makeDir(QStringLiteral("CHD_OutData"));
    ftp.makeDir(QStringLiteral("中文目录"));
    ftp.changeDir(QStringLiteral("CHD_OutData"));
    EXPECT_EQ(ftp.currentDir(), QStringLiteral("/ftpdir/CHD_OutData/"));
    EXPECT_THROW(ftp.changeDir(QStringLiteral("/nowhere/")), FtpError);
    // The refused change must not move the client: the transfers below use bare names and land in
    // this folder.
    EXPECT_EQ(ftp.currentDir(), QStringLiteral("/ftpdir/CHD_OutData/"));

    // Binary content survives both ways; the size answers 213 only for a file that is there.
    QByteArray bytes;
    // 7 and 256 share no factor, so each run of 256 steps yields every byte value once, zero and
    // line ends included.
    for (int i = 0; i < 70000; ++i) bytes.append(char(i * 7 % 256));
    bytes.append("\r\n\n\r\x1a");
    writeFile(local.filePath(QStringLiteral("up.TXT")), bytes);
    // Nothing is uploaded yet: a missing file gives -1, not an exception.
    EXPECT_EQ(ftp.size(QStringLiteral("0320261216CUST.TXT")), -1);
    ftp.put(local.filePath(QStringLiteral("up.TXT")), QStringLiteral("0320261216CUST.TXT"));
    EXPECT_EQ(ftp.size(QStringLiteral("0320261216CUST.TXT")), bytes.size());
    EXPECT_EQ(readFile(server.root() + QStringLiteral("/ftpdir/CHD_OutData/0320261216CUST.TXT")), bytes);
    ftp.put(local.filePath(QStringLiteral("up.TXT")), QStringLiteral("客户.TXT"));
    ftp.get(QStringLiteral("客户.TXT"), local.filePath(QStringLiteral("down.TXT")));
    EXPECT_EQ(readFile(local.filePath(QStringLiteral("down.TXT"))), bytes);

    // A failed download leaves no local file.
    EXPECT_THROW(ftp.get(QStringLiteral("missing.TXT"), local.filePath(QStringLiteral("missing.TXT"))),
                 FtpError);
    EXPECT_FALSE(QFile::exists(local.filePath(QStringLiteral("missing.TXT"))));

    // The prefix tells folders from files, and sorting makes the comparison independent of the
    // order in which the server lists them.
    auto names = [&] {
        QStringList out;
        for (const FtpEntry& e : ftp.list())
            out << (e.isDir ? QStringLiteral("D:") : QStringLiteral("F:")) + e.name;
        out.sort();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{QStringLiteral("F:0320261216CUST.TXT"), QStringLiteral("F:客户.TXT")}));
    ftp.remove(QStringLiteral("客户.TXT"));
    EXPECT_THROW(ftp.remove(QStringLiteral("客户.TXT")), FtpError);
    EXPECT_EQ(names(), QStringList{QStringLiteral("F:0320261216CUST.TXT")});

    ftp.changeDirUp();
    EXPECT_EQ(ftp.currentDir(), QStringLiteral("/ftpdir/"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("D:CHD_OutData"), QStringLiteral("D:中文目录")}));
    ftp.removeDir(QStringLiteral("中文目录"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("D:CHD_OutData")});
    ftp.changeDirUp();
    // The first step up already reached the root; one more stays there without an error.
    ftp.changeDirUp();
    EXPECT_EQ(ftp.currentDir(), QStringLiteral("/"));

    ftp.disconnect();
    EXPECT_FALSE(ftp.connected());
    // Disconnected, size() throws and does not give the -1 of a missing file.
    EXPECT_THROW(ftp.size(QStringLiteral("x")), FtpError);
}
