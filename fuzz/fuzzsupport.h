#pragma once
// What the fuzz targets share: the input cut into fields, Qt started on the offscreen platform,
// and the check that turns a broken promise of a parser into a crash, so libFuzzer keeps the input.
#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace torva::fuzz {

// The input as lines: next() gives the text up to the next '\n', rest() everything left.
class Fields {
public:
    Fields(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), qsizetype(size)) {}
    QByteArray next() {
        const qsizetype nl = bytes_.indexOf('\n', at_);
        const qsizetype end = nl < 0 ? bytes_.size() : nl;
        const QByteArray field = bytes_.mid(at_, end - at_);
        at_ = nl < 0 ? bytes_.size() : nl + 1;
        return field;
    }
    QByteArray rest() {
        const QByteArray left = bytes_.mid(at_);
        at_ = bytes_.size();
        return left;
    }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

[[noreturn]] inline void broken(const char* promise) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

inline void require(bool kept, const char* promise) {
    if (!kept)
        broken(promise);
}

// Qt's warnings would fill the log at thousands of inputs a second; fatal messages still end the run.
inline void quietQt() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "qt: %s\n", qPrintable(text));
            std::abort();
        }
    });
}

// The application object of the whole run, on the offscreen platform, for targets that need
// fonts, pictures or widgets (App is QGuiApplication or QApplication). The process owns it: it is
// never destroyed, since libFuzzer ends with exit() while Qt's own statics go away.
template <typename App>
void startQt() {
    static int argc = 1;
    static char name[] = "torva-fuzz";
    static char* argv[] = {name, nullptr};
    quietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static App* const app = new App(argc, argv);
    Q_UNUSED(app);
}

}  // namespace torva::fuzz
