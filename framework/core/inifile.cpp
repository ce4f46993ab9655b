/*
 * Treats an INI file as a list of lines, so that an update changes only the bytes it must. Each
 * call loads the file afresh: parse cuts the data into lines and parseLine classifies each one
 * from its decoded text. Lookups then find the first header of the section and go through the
 * lines up to the next header. writeString edits or inserts in the same list, joins the raw bytes
 * of the lines again and replaces the file, so what parsing did not understand still survives a
 * write.
 */
#include "framework/core/inifile.h"

#include "framework/core/gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>
#include <stdexcept>
#include <vector>

namespace torva::core {

namespace {

// One line of the file: its bytes as they stand, its line end, and what it means.
struct Line {
    enum class Kind { Other, Section, Entry };
    Line(QByteArray b, QByteArray e) : bytes(std::move(b)), end(std::move(e)) {}
    QByteArray bytes;
    QByteArray end;  // "\r\n", "\n" or empty for a last line without one
    Kind kind = Kind::Other;
    QString name;   // section or key name, trimmed
    QString value;  // entry value, trimmed
};

// The bytes and ends of the lines, joined in order, give back the input exactly; writeString
// depends on this.
struct Parsed {
    std::vector<Line> lines;
    QByteArray lineEnd = "\r\n";  // what new lines get: the file's first line end
};

Line parseLine(QByteArray bytes, QByteArray end) {
    Line line(std::move(bytes), std::move(end));
    // '[', ']' can be the second byte of a GBK character, so the line is decoded before looking.
    const QString text = fromGbk(line.bytes).trimmed();
    // Such a line keeps Kind::Other, as does one without '=' further down: lookups pass over it,
    // but its bytes are still written back.
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')))
        return line;
    if (text.startsWith(QLatin1Char('['))) {
        // A header without ']' takes the rest of the line as its name, so "[A" names section A;
        // text after the first ']' is ignored.
        qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            close = text.size();
        line.kind = Line::Kind::Section;
        line.name = text.mid(1, close - 1).trimmed();
        return line;
    }
    // Only the first '=' separates, so "a=b=c" is key a with value "b=c".
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return line;
    line.kind = Line::Kind::Entry;
    line.name = text.left(eq).trimmed();
    line.value = text.mid(eq + 1).trimmed();
    return line;
}

// For "a=1\r\nb" this gives "a=1" ending in "\r\n" and "b" with an empty end. Only the last line
// can have an empty end, and empty data gives no lines at all.
Parsed parse(const QByteArray& data) {
    Parsed parsed;
    bool endSeen = false;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            parsed.lines.push_back(parseLine(data.mid(start), {}));
            break;
        }
        // The test nl > start keeps the look back inside this line, so an empty line never takes a
        // byte of the one before.
        const bool crlf = nl > start && data[nl - 1] == '\r';
        const qsizetype contentEnd = crlf ? nl - 1 : nl;
        QByteArray end = crlf ? QByteArray("\r\n") : QByteArray("\n");
        if (!endSeen) {
            parsed.lineEnd = end;
            endSeen = true;
        }
        parsed.lines.push_back(parseLine(data.mid(start, contentEnd - start), std::move(end)));
        start = nl + 1;
    }
    return parsed;
}

// name is as parsed (trimmed); wanted comes from the caller.
bool sameName(const QString& name, const QString& wanted) {
    return name.compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

// Index of the first header of the section, if any.
std::optional<size_t> findSection(const std::vector<Line>& lines, const QString& section) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Kind::Section && sameName(lines[i].name, section))
            return i;
    return std::nullopt;
}

// Applies f to each entry line of the section's first occurrence until f returns true.
template <typename F>
void forEachEntry(const std::vector<Line>& lines, size_t header, F f) {
    // f gets the index into lines, not the line. The walk ends at the next header of whatever
    // name, so entries under a repeated header of the same section are not reached.
    for (size_t i = header + 1; i < lines.size() && lines[i].kind != Line::Kind::Section; ++i)
        if (lines[i].kind == Line::Kind::Entry && f(i))
            return;
}

// A missing file gives empty bytes and one that cannot be opened gives nullopt. writeString needs
// the difference: it may create the first, but must not replace the second as if it had been
// empty.
std::optional<QByteArray> readAll(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

Parsed load(const QString& path) {
    const std::optional<QByteArray> data = readAll(path);
    return data ? parse(*data) : Parsed{};
}

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::exists() const {
    return QFileInfo::exists(path_);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const Parsed parsed = load(path_);
    const std::optional<size_t> header = findSection(parsed.lines, section);
    if (!header)
        return defaultValue;
    // The optional tells a key with an empty value from a missing key: "k=" returns the empty
    // text, not defaultValue.
    std::optional<QString> found;
    forEachEntry(parsed.lines, *header, [&](size_t i) {
        if (!sameName(parsed.lines[i].name, key))
            return false;
        found = parsed.lines[i].value;
        return true;
    });
    return found.value_or(defaultValue);
}

QStringList IniFile::sections() const {
    QStringList names;
    // The loop's reference to the lines member keeps the whole temporary Parsed alive; through a
    // function returning a reference to it that would not be assured.
    for (const Line& line : load(path_).lines)
        if (line.kind == Line::Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    const Parsed parsed = load(path_);
    const std::optional<size_t> header = findSection(parsed.lines, section);
    if (!header)
        return {};
    QStringList names;
    forEachEntry(parsed.lines, *header, [&](size_t i) {
        if (!names.contains(parsed.lines[i].name, Qt::CaseInsensitive))
            names.append(parsed.lines[i].name);
        // Returning false keeps the walk going through the whole section.
        return false;
    });
    return names;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (sectionName.isEmpty() || keyName.isEmpty())
        fail(QStringLiteral("%1: cannot write a value without a section and key name").arg(path_));
    const std::optional<QByteArray> data = readAll(path_);
    if (!data)
        fail(QStringLiteral("%1: cannot read the file to update it").arg(path_));
    Parsed parsed = parse(*data);
    std::vector<Line>& lines = parsed.lines;

    QString oneLine = value;
    // A line break left in the value would start a new line, which the next parse could take for
    // an entry or a header. Each character is replaced by itself, so "\r\n" becomes two blanks.
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray valueBytes = toGbk(oneLine);
    const auto newLine = [&](const QByteArray& bytes) { return Line(bytes, parsed.lineEnd); };

    const std::optional<size_t> header = findSection(lines, sectionName);
    if (header) {
        std::optional<size_t> existing;
        // Starts at the header, so a section without entries gets its key directly below it. With
        // "[A]", "x=1", a blank line and "[B]", a new key goes after "x=1" and the blank line
        // still separates the sections.
        size_t last = *header;  // the last non-blank, non-comment line of the section
        for (size_t i = *header + 1; i < lines.size() && lines[i].kind != Line::Kind::Section; ++i) {
            if (lines[i].kind == Line::Kind::Entry && !existing && sameName(lines[i].name, keyName))
                existing = i;
            const QByteArray t = lines[i].bytes.trimmed();
            if (!t.isEmpty() && !t.startsWith(';'))
                last = i;
        }
        if (existing) {
            // Keep the key as spelled and the blanks round '='; '=' and blanks are never part of
            // a GBK double-byte character, so the raw bytes can be cut there.
            QByteArray& bytes = lines[*existing].bytes;
            // For "Key = old" the '=' is at 4 and cut moves from 5 to 6, so "Key = " stays and the
            // value follows. Only bytes is updated, not the line's value field, as the output is
            // built from bytes and end alone.
            qsizetype cut = bytes.indexOf('=') + 1;
            while (cut < bytes.size() && (bytes[cut] == ' ' || bytes[cut] == '\t')) ++cut;
            bytes = bytes.left(cut) + valueBytes;
        } else {
            // Without an end here the new entry would run on in the same line as the old last one.
            if (lines[last].end.isEmpty())
                lines[last].end = parsed.lineEnd;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                         newLine(toGbk(keyName) + '=' + valueBytes));
        }
    } else {
        if (!lines.empty() && lines.back().end.isEmpty())
            lines.back().end = parsed.lineEnd;
        lines.push_back(newLine('[' + toGbk(sectionName) + ']'));
        lines.push_back(newLine(toGbk(keyName) + '=' + valueBytes));
    }

    QByteArray out;
    for (const Line& line : lines) out += line.bytes + line.end;
    // Until commit succeeds the old file stays in place, so a failed open or a short write leaves
    // it as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        fail(QStringLiteral("%1: cannot write the file: %2").arg(path_, file.errorString()));
}

}  // namespace torva::core
