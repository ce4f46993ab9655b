// The sys.ini reader on any file: every section, key and value reads; each value deciphers (to
// text or, when it is no cipher text, to nothing), a text enciphered deciphers to itself, and a
// colour read is written as a text that reads as that colour again; and writing the link's server address, as
// the program does, changes that one value and leaves every other value of the file as it read.
#include "framework/core/colortext.h"
#include "framework/core/gbk.h"
#include "framework/core/inicipher.h"
#include "framework/core/inifile.h"
#include "fuzz/fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

using namespace torva;
using torva::fuzz::require;

namespace {

// Values read per input: the program reads a few dozen, and each read parses the whole file.
constexpr int kMaxValues = 64;

QString iniPath() {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/torva-fuzz-XXXXXX"));
    return folder.filePath(QStringLiteral("sys.ini"));
}

struct Value {
    QString section, key, value;
};

std::vector<Value> readAll(const core::IniFile& ini) {
    std::vector<Value> values;
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section)) {
            if (int(values.size()) == kMaxValues)
                return values;
            values.push_back({section, key, ini.readString(section, key)});
        }
    return values;
}

void checkCipher(const QString& hex) {
    const QString text = core::decryptIniText(hex, {});
    // The cipher works on bytes 1 to 254, which every GBK text without NUL is made of.
    if (text.contains(QChar(0)) || core::fromGbk(core::toGbk(text)) != text)
        return;
    require(core::decryptIniText(core::encryptIniText(text, {}, quint8(hex.size())), {}) == text,
            "a text enciphered deciphers to itself");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    torva::fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = iniPath();
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
                "the file is written");
    }
    core::IniFile ini(path);
    const std::vector<Value> before = readAll(ini);
    for (const Value& v : before) {
        checkCipher(v.value);
        if (const std::optional<int> color = core::stringToColor(v.value))
            require(core::stringToColor(core::colorToString(*color)) == color, "a colour written reads back");
    }

    const QString link = QStringLiteral("DBLINK");
    const QString address = core::encryptIniText(QStringLiteral("192.168.0.8:5432"), {}, 0x5A);
    ini.writeString(link, QStringLiteral("IP"), address);
    require(ini.readString(link, QStringLiteral("IP")) == address, "the value written reads back");
    for (const Value& v : before)
        if (v.section.compare(link, Qt::CaseInsensitive) != 0 ||
            v.key.compare(QStringLiteral("IP"), Qt::CaseInsensitive) != 0)
            require(ini.readString(v.section, v.key) == v.value, "every other value stays as it read");
    return 0;
}
