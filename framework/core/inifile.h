#pragma once
// Windows INI text read and written one key at a time, the way the Windows profile functions do,
// so the files stay interchangeable with the programs on the site machines. Nothing is cached:
// each read looks at the file as it is now and each write reaches the file before returning.
#include <QString>
#include <QStringList>

namespace torva::core {

// The file's bytes are GBK. Section and key names compare case-insensitively; of repeated
// sections or keys the first one counts. Lines starting with ';' are comments.
class IniFile {
public:
    explicit IniFile(QString path);

    QString path() const { return path_; }
    bool exists() const;

    // The value with surrounding blanks trimmed; defaultValue when the file, section or key is
    // missing or the file cannot be read.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Replaces the key's value in place, or adds the key after the last entry of its section, or
    // adds the section at the end of the file (creating the file when missing). Every other line
    // stays byte for byte, with its own line end; new lines take the file's line end (CRLF for a
    // new file). The file is replaced through a temporary file in the same folder, so readers
    // never see half a file. Line breaks in the value become blanks, as a value is one line.
    // Throws std::runtime_error when the file cannot be read or written, or a name is empty.
    void writeString(const QString& section, const QString& key, const QString& value);

    // Section names in file order.
    QStringList sections() const;
    // Key names of the section in file order; empty when the section is missing.
    QStringList keys(const QString& section) const;

private:
    QString path_;
};

}  // namespace torva::core
