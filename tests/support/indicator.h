#pragma once
// A weighbridge indicator's serial line for the tests: a pseudo-terminal pair whose slave a
// screen's port opens while the test writes frames on the master; and a wait that runs the event
// loop until a condition holds or the time is up.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <functional>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace torva::test {

class Indicator {
public:
    Indicator() {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        ok_ = openpty(&master_, &slave_, name, &raw, nullptr) == 0;
        path_ = QString::fromLocal8Bit(name);
    }
    ~Indicator() {
        if (ok_) {
            ::close(slave_);
            ::close(master_);
        }
    }
    Indicator(const Indicator&) = delete;
    Indicator& operator=(const Indicator&) = delete;

    bool ok() const { return ok_; }
    QString path() const { return path_; }
    void send(const QByteArray& bytes) const {
        ASSERT_EQ(::write(master_, bytes.constData(), size_t(bytes.size())), bytes.size());
    }

private:
    int master_ = -1, slave_ = -1;
    bool ok_ = false;
    QString path_;
};

inline bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

}  // namespace torva::test
