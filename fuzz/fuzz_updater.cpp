// The updater on any version record: the input is the record's UpUrl and exename, a line each.
// Whatever they hold, the update writes nothing outside the program folder and nothing in it but
// the one program of a bare file name, leaves no temporary file, and starts a program of a bare
// name in that folder. The folders live in a scratch folder that is also the working folder, so a
// relative UpUrl stays inside it.
#include "framework/ui/messages.h"
#include "fuzz/fuzzsupport.h"
#include "updater/Uonline.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

using namespace torva;
using torva::fuzz::require;

namespace {

const QByteArray kOldProgram = "#!/bin/sh\necho old\n";
const QByteArray kNewProgram = "#!/bin/sh\necho new\n";

class Answer : public ui::MessageHandler {
public:
    ui::MsgButton show(ui::MsgKind, const QString&, const QString&, int) override { return ui::mbOK; }
};

struct Sandbox {
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/torva-fuzz-XXXXXX")};
    QString prog = root.filePath(QStringLiteral("prog"));
    QString share = root.filePath(QStringLiteral("share"));
    Answer answer;
    std::unique_ptr<updater::TFmCheckUpDate> form;
    QStringList started;
};

Sandbox* box = nullptr;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
            "the sandbox is written");
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(1 << 20) : QByteArray();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The program folder holds the old main program only.
void resetProgramFolder() {
    for (const QString& name : entries(box->prog))
        if (name != QLatin1String("Torva"))
            require(QFile::remove(QDir(box->prog).filePath(name)), "the program folder is emptied");
    const QString old = QDir(box->prog).filePath(QStringLiteral("Torva"));
    if (readFile(old) != kOldProgram)
        writeFile(old, kOldProgram);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    torva::fuzz::startQt<QApplication>();  // the updater's window
    box = new Sandbox;                     // lives as long as the run
    require(
        box->root.isValid() && QDir().mkpath(box->prog) && QDir().mkpath(box->share + QStringLiteral("/sub")),
        "the sandbox is made");
    writeFile(QDir(box->share).filePath(QStringLiteral("Torva")), kNewProgram);
    writeFile(QDir(box->share).filePath(QStringLiteral("sub/Torva")), kNewProgram);
    require(QDir::setCurrent(box->root.path()), "the sandbox is the working folder");
    ui::setMessageHandler(&box->answer);
    box->form = std::make_unique<updater::TFmCheckUpDate>(box->prog);
    box->form->waitMs = 0;
    box->form->quitProgram = [] {};
    box->form->startProgram = [](const QString& program) {
        box->started << program;
        return true;
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    torva::fuzz::Fields fields(data, size);
    const QString upUrl = QString::fromUtf8(fields.next());
    const QString exeName = QString::fromUtf8(fields.next());
    resetProgramFolder();
    box->started.clear();
    box->form->UpdateProgram(upUrl, exeName);

    const QString name = exeName.trimmed();
    if (updater::isBareFileName(name)) {
        const QFileInfo dest(QDir(box->prog).filePath(name));
        require(dest.absolutePath() == box->prog && dest.fileName() == name,
                "a bare file name stays in the program folder");
    }
    require(box->started.size() == 1, "one program is started");
    const QFileInfo program(box->started.front());
    require(program.absolutePath() == box->prog && updater::isBareFileName(program.fileName()),
            "the program started is one of the program folder");
    const QStringList now = entries(box->prog);
    for (const QString& entry : now)
        require(entry == QLatin1String("Torva") || (updater::isBareFileName(name) && entry == name),
                "the program folder gains the named program only, and no temporary file");
    require(entries(box->root.path()) == (QStringList{QStringLiteral("prog"), QStringLiteral("share")}),
            "nothing is written beside the program folder");
    require(entries(box->share) == (QStringList{QStringLiteral("Torva"), QStringLiteral("sub")}) &&
                readFile(QDir(box->share).filePath(QStringLiteral("Torva"))) == kNewProgram,
            "the shared folder is left alone");
    return 0;
}
