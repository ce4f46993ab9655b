#pragma once
// A real FTP server on loopback for the tests: pyftpdlib under the system interpreter (the one the
// Debian package installs for), one throw-away account over a temporary folder, on a free port.
#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>

namespace torva::test {

class LoopbackFtpServer {
public:
    LoopbackFtpServer() {
        const QString script = dir_.filePath(QStringLiteral("server.py"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(R"(import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.ERROR)
root, user, password = sys.argv[1:4]
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
FTPHandler.authorizer = auth
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)");
        f.close();
        root_ = dir_.filePath(QStringLiteral("root"));
        QDir().mkpath(root_);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral("/usr/bin/python3"), {script, root_, user(), password()});
        if (process_.waitForStarted(10000) && process_.waitForReadyRead(20000))
            port_ = QString::fromLatin1(process_.readLine()).trimmed().toInt();
        EXPECT_GT(port_, 0) << "the loopback FTP server did not start: "
                            << process_.readAllStandardError().toStdString();
    }
    ~LoopbackFtpServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }
    QString root() const { return root_; }  // the account's home, "/" on the server
    static QString user() { return QStringLiteral("exch"); }
    static QString password() { return QStringLiteral("t0ss-away"); }

private:
    QTemporaryDir dir_;
    QString root_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace torva::test
