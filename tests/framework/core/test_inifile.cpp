/*
 * Checks the text handling beneath the settings: GBK conversion, a cipher that turns a value into
 * hex digits, an ini file reader and writer, and the text form of colour numbers. The layers build
 * on each other, since the cipher works on GBK bytes and the ini file stores names and values in
 * GBK, so a fault in the conversion also shows up in the later groups. The conversion tables are
 * measured against iconv, the rest against literal bytes and texts. The cipher tests depend on an
 * environment variable, which EnvGuard changes and puts back, while the ini file tests work in a
 * temporary folder made per test.
 */
#include "framework/core/colortext.h"
#include "framework/core/gbk.h"
#include "framework/core/inicipher.h"
#include "framework/core/inifile.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>

using namespace torva::core;

namespace {

// Takes the literal as UTF-8, which Chinese text needs; QLatin1String would turn its bytes into
// separate characters.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Sets or clears an environment variable for one scope.
class EnvGuard {
public:
    // The old state is recorded before the change. A null value removes the variable, while ""
    // leaves it set but empty, a difference the key tests rely on.
    EnvGuard(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        // Whether the variable was set is kept apart from its text, so that a variable that was
        // set but empty is not restored as a missing one.
        if (had_)
            old_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvGuard() {
        // Guards may nest: the inner one ends first and brings back what the outer one had set.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // A copy would restore the variable a second time, when its own scope ends.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Only the pointer is kept and it is used again in the destructor, so the name must outlive
    // the guard; the tests pass literals.
    const char* name_;
    bool had_;
    QByteArray old_;
};

}  // namespace

TEST(Gbk, ConvertsBothWays) {
    // The two characters take two bytes each, lead byte first, while ASCII text passes through
    // unchanged.
    EXPECT_EQ(toGbk(u("树形")), QByteArray("\xCA\xF7\xD0\xCE"));
    EXPECT_EQ(toGbk(QStringLiteral("sa 01")), QByteArray("sa 01"));
    EXPECT_EQ(fromGbk(QByteArray("\xCA\xF7\xD0\xCE")), u("树形"));
    const QString mixed = u("树形 厂别01 站点=价格");
    EXPECT_EQ(fromGbk(toGbk(mixed)), mixed);
    EXPECT_TRUE(toGbk({}).isEmpty());
    EXPECT_TRUE(fromGbk({}).isEmpty());
}

TEST(Gbk, UnencodableCharactersBecomeQuestionMarks) {
    // Replacement goes by character, not by UTF-16 unit: the emoji is a surrogate pair of two
    // units, yet it gives one question mark, just as the single-unit U+0E01 does.
    EXPECT_EQ(toGbk(u("a😀b\u0E01c")), QByteArray("a?b?c"));
    EXPECT_EQ(toGbk(u("树😀")), QByteArray("\xCA\xF7?"));
}

TEST(Gbk, InvalidBytesBecomeReplacementCharacters) {
    const QString fffd(QChar(0xFFFD));
    // The literal is split because a hex escape takes in as many hex digits as follow, so the
    // letter b would become part of the number.
    EXPECT_EQ(fromGbk(QByteArray("a\xFF"
                                 "b")),
              QStringLiteral("a") + fffd + QStringLiteral("b"));
    // A lead byte cut off at the end of the data.
    EXPECT_EQ(fromGbk(QByteArray("ab\xCA")), QStringLiteral("ab") + fffd);
    // A lead byte followed by a byte that cannot trail it: the ASCII byte survives.
    EXPECT_EQ(fromGbk(QByteArray("\xCA"
                                 "\x20"
                                 "x\xCA\xF7")),
              fffd + u(" x树"));
}

namespace {

// iconv's own answer for one whole input, the reference the tables must match: nullopt where iconv
// refuses any of it.
std::optional<QByteArray> iconvWhole(const char* to, const char* from, const QByteArray& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no GBK converter");
    // The room is generous, so that a refusal by iconv means bad input and not a full buffer.
    QByteArray out(in.size() * 4 + 8, Qt::Uninitialized);
    char* src = const_cast<char*>(in.constData());
    char* dst = out.data();
    size_t left = size_t(in.size()), room = size_t(out.size());
    // The second call, without input, flushes whatever the converter still holds. It runs only if
    // the first succeeded, and an incomplete code at the end of the input counts as a failure of
    // the first.
    const bool ok = iconv(cd, &src, &left, &dst, &room) != size_t(-1) &&
                    iconv(cd, nullptr, nullptr, &dst, &room) != size_t(-1);
    // Closed before the result is looked at, so that both ways out release the converter.
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    // iconv counts room down as it writes, so the size less what is left is the length of the
    // result.
    out.truncate(out.size() - qsizetype(room));
    return out;
}

}  // namespace

// The tables are the fast path of toGbk and fromGbk and the codec's only path, so they must give
// what iconv gives: every character of the basic plane one way, every one- and two-byte code the
// other, including which characters and codes are refused.
TEST(Gbk, TablesAgreeWithIconvOnEveryCode) {
    const GbkTable& table = GbkTable::instance();
    int encodable = 0;
    // Zero is left out, and the surrogates are skipped because one alone is not a character.
    for (char32_t cp = 0x01; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const QString s{QChar(char16_t(cp))};
        char buf[2];
        // The encoder returns the end of what it wrote, or null where it refuses the character.
        // Two bytes of buffer are enough, as a GBK code has no more.
        const char* end = table.encode(s, buf);
        // The characters are handed over as they lie in memory, which is right on a little-endian
        // machine. Naming the byte order also keeps iconv from dealing in byte order marks.
        const auto ref =
            iconvWhole("GBK", "UTF-16LE", QByteArray(reinterpret_cast<const char*>(s.utf16()), 2));
        // An assertion ends the test at the first disagreement; a wrong table could otherwise
        // report tens of thousands.
        ASSERT_EQ(end != nullptr, ref.has_value()) << "U+" << std::hex << unsigned(cp);
        if (!end)
            continue;
        ++encodable;
        ASSERT_EQ(QByteArray(buf, end - buf), *ref) << "U+" << std::hex << unsigned(cp);
        // Compared only for characters the table accepts, because for the others toGbk gives a
        // question mark where the table gives null.
        ASSERT_EQ(toGbk(s), *ref) << "U+" << std::hex << unsigned(cp);
        const QByteArray utf8 = s.toUtf8();
        char out[4];
        size_t chars = 0;
        // The same character goes in as UTF-8, up to three bytes long here. The count must still
        // be one, since it counts characters and not bytes.
        const char* end8 = table.encodeUtf8(utf8.constData(), size_t(utf8.size()), out, chars);
        ASSERT_NE(end8, nullptr) << "U+" << std::hex << unsigned(cp);
        EXPECT_EQ(QByteArray(out, end8 - out), *ref);
        EXPECT_EQ(chars, 1u);
    }
    // Had both sides refused everything, the loop would have passed without comparing a single
    // code. The lower limit rules that out.
    EXPECT_GT(encodable, 20000);

    int decodable = 0;
    // An assertion inside the lambda leaves only the lambda, so the loops below carry on with the
    // next code after a failure.
    auto decodeBoth = [&](const QByteArray& code) {
        QString text;
        const bool ok = table.decode(code.constData(), size_t(code.size()), text);
        const auto ref = iconvWhole("UTF-16LE", "GBK", code);
        // A code iconv reads as anything but one character of the basic plane is refused by the table.
        const bool single = ref && ref->size() == 2;
        ASSERT_EQ(ok, single) << code.toHex().constData();
        if (!ok)
            return;
        ++decodable;
        const QString expected = QString::fromUtf16(reinterpret_cast<const char16_t*>(ref->constData()), 1);
        ASSERT_EQ(text, expected) << code.toHex().constData();
        ASSERT_EQ(fromGbk(code), expected) << code.toHex().constData();
    };
    // Lead bytes standing alone are among these. iconv sees an incomplete code there, so the table
    // has to refuse them too.
    for (int b = 0x80; b <= 0xFF; ++b) decodeBoth(QByteArray(1, char(b)));
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            // The array has no terminating zero, so the length must be passed along. The range
            // also takes in trail bytes that are not valid, such as 0x7F, to compare the refusals.
            const char code[2] = {char(lead), char(trail)};
            decodeBoth(QByteArray(code, 2));
        }
    EXPECT_GT(decodable, 20000);
}

TEST(IniCipher, KeySetting) {
    EXPECT_EQ(defaultIniCipherKey(), QStringLiteral("Derud   Zirav"));
    // The length pins the run of three spaces, 5 + 3 + 5, which is easily lost when the literal is
    // edited.
    EXPECT_EQ(defaultIniCipherKey().size(), 13);
    {
        // The blocks matter: each guard ends before the next begins, so that the cases do not see
        // each other's setting.
        EnvGuard env("TORVA_INI_CIPHER_KEY", nullptr);
        EXPECT_EQ(iniCipherKey(), defaultIniCipherKey());
    }
    {
        // A variable that is set but empty counts as not set and does not give an empty key.
        EnvGuard env("TORVA_INI_CIPHER_KEY", "");
        EXPECT_EQ(iniCipherKey(), defaultIniCipherKey());
    }
    {
        EnvGuard env("TORVA_INI_CIPHER_KEY", "Other");
        EXPECT_EQ(iniCipherKey(), QStringLiteral("Other"));
    }
}

TEST(IniCipher, KnownVectors) {
    // The rows without a key take it from the setting, so a value in the environment of whoever
    // runs the tests would change their result.
    EnvGuard env("TORVA_INI_CIPHER_KEY", nullptr);
    // These vectors come from an independent implementation of the cipher.
    struct Case {
        const char* text;
        const char* key;
        // Normally a random byte. Passing it makes the result repeatable, and it appears as the
        // first two hex digits.
        quint8 first;
        const char* hex;
    };
    // A byte is added to the cipher byte before it, mod 255, and the sum is XORed with a key
    // character. For "sa" with key "ab" and first byte 0x10: 0x10 + 0x73 = 0x83, XOR 'a' (0x61) =
    // 0xE2; then 0xE2 + 0x61 = 323, less 255 = 0x44, XOR 'b' (0x62) = 0x26. That gives 10E226.
    const Case cases[] = {
        {"192.168.1.10", "", 0x3C, "3C29261C0E7BF56ADC4A3C291D"},
        {"sa", "", 0xA7, "A75F84"},
        {"Pw#2024  ", "", 0x05, "0511CCAB998DFB74D0B4"},
        {"树形", "", 0xFE, "FE8DC1D6E1"},
        {"树形 厂别01", "", 0x00, "008EC2D7E247BE2297CCB8AD"},
        {"sa", "ab", 0x10, "10E226"},
        {"abcde", "Key", 0x81, "81A969B551D3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const QString text = u(c.text);
        const QString key = u(c.key);
        // The comparison is exact, so the writer must produce upper-case digits, although the
        // reader takes both cases.
        EXPECT_EQ(encryptIniText(text, key, c.first), QLatin1String(c.hex));
        EXPECT_EQ(decryptIniText(QLatin1String(c.hex), key), text);
        // Digits in either case.
        EXPECT_EQ(decryptIniText(QString::fromLatin1(c.hex).toLower(), key), text);
    }
}

TEST(IniCipher, RandomFirstByteAndRoundTrip) {
    const QString text = QStringLiteral("192.168.1.10");
    std::set<QString> seen;
    for (int n = 0; n < 32; ++n) {
        // Without a third argument the first byte is drawn at random, so equal texts usually give
        // different results.
        const QString hex = encryptIniText(text, {});
        // Two digits for the first byte and two per character: 2 + 2 * 12 = 26 here.
        ASSERT_EQ(hex.size(), 2 + 2 * text.size());
        EXPECT_EQ(decryptIniText(hex, {}), text);
        seen.insert(hex);
    }
    // 32 draws of a random byte agreeing every time is a broken random source, not bad luck.
    EXPECT_GT(seen.size(), 1u);
}

TEST(IniCipher, EmptyAndShortValues) {
    // Empty text still yields the first byte, so a stored empty value is two digits long and not
    // empty.
    const QString hex = encryptIniText({}, {});
    ASSERT_EQ(hex.size(), 2);
    // fromHex skips whatever is not a hex digit, so one byte from two characters shows that both
    // are digits.
    EXPECT_TRUE(QByteArray::fromHex(hex.toLatin1()).size() == 1);
    // A first byte alone carries no text, and a single digit does not even make up a byte.
    for (const QString& value : {hex, QString(), QStringLiteral("7F"), QStringLiteral("7")}) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_TRUE(decryptIniText(value, {}).isEmpty());
    }
    // A lone trailing digit is ignored.
    EXPECT_EQ(decryptIniText(QStringLiteral("A75F840"), {}), QStringLiteral("sa"));
}

TEST(IniCipher, NonHexGivesEmptyText) {
    // One wrong character voids the whole value; the valid part is not decoded. The list holds the
    // blanks, prefix and sign that lenient number parsers let through, and fromHex would simply
    // skip the space in the second entry.
    for (const char* value : {"3C29G61C", "3C 29261C", " A75F84", "A75F84\n", "0xA75F84", "-A75F84"}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(decryptIniText(QLatin1String(value), {}).isEmpty());
    }
    EXPECT_TRUE(decryptIniText(u("A7树形"), {}).isEmpty());
}

TEST(IniCipher, GbkTextIsEncipheredByteByByte) {
    const QString text = u("树形 厂别01");
    const QByteArray gbk = toGbk(text);
    // Four Chinese characters of two bytes each, one space and two digits: 8 + 1 + 2 = 11.
    ASSERT_EQ(gbk.size(), 11);
    const QString hex = encryptIniText(text, {}, 0x42);
    EXPECT_EQ(hex.size(), 2 + 2 * gbk.size());
    // The text form is the byte form applied to the GBK bytes, so with the same first byte both
    // must agree digit for digit.
    EXPECT_EQ(hex, encryptIniBytes(gbk, {}, 0x42));
    EXPECT_EQ(decryptIniBytes(hex, {}), gbk);
    EXPECT_EQ(decryptIniText(hex, {}), text);
}

TEST(IniCipher, EveryByteValueRoundTrips) {
    // 0xFF first, right after the first byte 0x10: (0x10 + 0xFF) mod 255 == 0x10 again, so the
    // reader can only get it back through its "+ 255" branch.
    QByteArray plain("\xFF");
    // Zero is left out because mod 255 it leaves the same remainder as 0xFF: both would give the
    // same cipher byte, and only one of them can come back.
    for (int b = 1; b <= 254; ++b) plain.append(static_cast<char>(b));
    const QString hex = encryptIniBytes(plain, {}, 0x10);
    EXPECT_EQ(hex.left(4), QStringLiteral("1054"));  // 0x10 XOR 'D'
    EXPECT_EQ(decryptIniBytes(hex, {}), plain);
    EXPECT_EQ(decryptIniBytes(hex.toLower(), {}), plain);
}

TEST(IniCipher, KeyUse) {
    EnvGuard env("TORVA_INI_CIPHER_KEY", nullptr);
    const QString text = QStringLiteral("password");
    // An empty key uses only the first character of the key text.
    EXPECT_EQ(encryptIniText(text, {}, 7), encryptIniText(text, QStringLiteral("D"), 7));
    {
        // Only the characters after the first differ from the default key, and they must not
        // matter when no key is passed.
        EnvGuard other("TORVA_INI_CIPHER_KEY", "Dxxxx");
        EXPECT_EQ(encryptIniText(text, {}, 7), encryptIniText(text, QStringLiteral("D"), 7));
    }
    {
        // The setting is consulted again on later calls: changing the variable between two calls
        // changes the result, and reading back under the same setting still works.
        EnvGuard other("TORVA_INI_CIPHER_KEY", "Q");
        EXPECT_NE(encryptIniText(text, {}, 7), encryptIniText(text, QStringLiteral("D"), 7));
        EXPECT_EQ(decryptIniText(encryptIniText(text, {}, 7), {}), text);
    }
    // A key passed is used cyclically from its first character: "ab" equals "abab".
    const QString withKey = encryptIniText(text, QStringLiteral("ab"), 7);
    // The text is longer than the keys, so their length shows: "ab" parts from "a" at the second
    // character and from "abc" at the third.
    EXPECT_NE(withKey, encryptIniText(text, QStringLiteral("a"), 7));
    EXPECT_NE(withKey, encryptIniText(text, QStringLiteral("abc"), 7));
    EXPECT_EQ(withKey, encryptIniText(text, QStringLiteral("abab"), 7));
    EXPECT_EQ(decryptIniText(withKey, QStringLiteral("ab")), text);
    // A wrong key is not reported as an error; the caller just gets a different text.
    EXPECT_NE(decryptIniText(withKey, {}), text);
}

// Each test gets a new fixture and with it an empty temporary folder, which is removed at the end.
// No ini file exists until a test writes one.
class IniFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "sys.ini") const { return dir_.filePath(QLatin1String(name)); }

    // Replaces the whole file. It is closed when f goes out of scope, so the bytes are on disk
    // when the method returns. A failed open marks the test as failed but leaves only this method.
    void writeRaw(const QByteArray& bytes, const char* name = "sys.ini") const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Opened without text mode, so line ends arrive as stored and can be compared exactly. A file
    // that cannot be opened looks the same as an empty one.
    QByteArray readRaw(const char* name = "sys.ini") const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    const IniFile ini(path());
    EXPECT_EQ(ini.path(), path());
    // Creating the object does not create the file; only writing does.
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString(QStringLiteral("Db"), QStringLiteral("Server"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    // Without a default, a missing key gives a null string, which callers can tell from an empty
    // value.
    EXPECT_TRUE(ini.readString(QStringLiteral("Db"), QStringLiteral("Server")).isNull());
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_TRUE(ini.keys(QStringLiteral("Db")).isEmpty());
}

TEST_F(IniFileTest, WriteCreatesCrlfFileAndReadsBack) {
    IniFile ini(path());
    ini.writeString(QStringLiteral("Db"), QStringLiteral("Server"), QStringLiteral("10.0.0.5"));
    ini.writeString(QStringLiteral("Db"), QStringLiteral("User"), QStringLiteral("sa"));
    ini.writeString(QStringLiteral("Ui"), QStringLiteral("Color"), QStringLiteral("clRed"));
    EXPECT_TRUE(ini.exists());
    // A file that starts empty gets CRLF line ends, and the second key joins the section already
    // there.
    EXPECT_EQ(readRaw(), QByteArray("[Db]\r\nServer=10.0.0.5\r\nUser=sa\r\n[Ui]\r\nColor=clRed\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("Db"), QStringLiteral("Server")), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("Db"), QStringLiteral("Ui")}));
    // Sections are found regardless of case, but names come back as the file spells them.
    EXPECT_EQ(ini.keys(QStringLiteral("db")),
              QStringList({QStringLiteral("Server"), QStringLiteral("User")}));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("sys.ini")});
}

TEST_F(IniFileTest, ValuesAndNamesAreGbk) {
    IniFile ini(path());
    ini.writeString(u("厂别"), u("名称"), u("树形"));
    EXPECT_EQ(readRaw(), QByteArray("[\xB3\xA7\xB1\xF0]\r\n\xC3\xFB\xB3\xC6=\xCA\xF7\xD0\xCE\r\n"));
    EXPECT_EQ(ini.readString(u("厂别"), u("名称")), u("树形"));

    // ']' and '[' can be the second byte of a GBK character; the header must not be cut there.
    writeRaw("[\xB0\x5D]\r\nk=\xCA\xF7\r\n");
    EXPECT_EQ(ini.sections(), QStringList{u("癩")});
    EXPECT_EQ(ini.readString(u("癩"), QStringLiteral("k")), u("树"));
}

TEST_F(IniFileTest, ReadingFollowsTheFormat) {
    writeRaw(
        "top=ignored\r\n"
        "; comment=no\r\n"
        "[ Db ]\r\n"
        "  Server =  10.0.0.5  \r\n"
        ";User=commented\r\n"
        "User=\r\n"
        "Server=second\r\n"
        "Pwd=a=b\r\n"
        "junk line\r\n"
        "[Other]\r\n"
        "Server=other\r\n"
        "[db]\r\n"
        "Late=1");
    const IniFile ini(path());
    // The default is a text that does not occur in the file, so a missing key can be told from a
    // key with an empty value.
    const auto read = [&](const char* s, const char* k) {
        return ini.readString(QLatin1String(s), QLatin1String(k), QStringLiteral("<none>"));
    };
    // Blanks around names and values are dropped, and of two equal keys in a section the first
    // wins.
    EXPECT_EQ(read("DB", "SERVER"), QStringLiteral("10.0.0.5"));
    // A key with nothing after the equals sign is present, so the result is empty text and not the
    // default.
    EXPECT_EQ(read("db", "user"), QString());
    // Only the first equals sign separates; later ones belong to the value.
    EXPECT_EQ(read("Db", "Pwd"), QStringLiteral("a=b"));
    EXPECT_EQ(read("Other", "Server"), QStringLiteral("other"));
    // Lines before the first header belong to no section.
    EXPECT_EQ(read("Db", "top"), QStringLiteral("<none>"));
    EXPECT_EQ(read("Db", "Other"), QStringLiteral("<none>"));
    EXPECT_EQ(read("Missing", "Server"), QStringLiteral("<none>"));
    // The second [db] is the same section by name and is not listed again.
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("Db"), QStringLiteral("Other")}));
    // Late stands under the repeated header and is not found: the first block of that name is the
    // section. Comments, the junk line and the repeated Server do not add names either.
    EXPECT_EQ(ini.keys(QStringLiteral("DB")),
              QStringList({QStringLiteral("Server"), QStringLiteral("User"), QStringLiteral("Pwd")}));
}

TEST_F(IniFileTest, ReadSeesWritesByOthers) {
    // Created before the file exists, and must still see later changes, even those made without
    // the class.
    const IniFile reader(path());
    IniFile writer(path());
    writer.writeString(QStringLiteral("Db"), QStringLiteral("Server"), QStringLiteral("one"));
    EXPECT_EQ(reader.readString(QStringLiteral("Db"), QStringLiteral("Server")), QStringLiteral("one"));
    writer.writeString(QStringLiteral("Db"), QStringLiteral("Server"), QStringLiteral("two"));
    EXPECT_EQ(reader.readString(QStringLiteral("Db"), QStringLiteral("Server")), QStringLiteral("two"));
    writeRaw("[Db]\nServer=three\n");
    EXPECT_EQ(reader.readString(QStringLiteral("Db"), QStringLiteral("Server")), QStringLiteral("three"));
}

TEST_F(IniFileTest, UpdateInPlaceKeepsEverythingElse) {
    writeRaw(
        "; site settings\n"
        "[Db]\n"
        "Server = old  \n"
        "; the user below is for the plant\n"
        "User=sa\n"
        "\n"
        "[Ui]\n"
        "Color=clRed");
    IniFile ini(path());
    // Only the value changes. The key's spelling in the file and the blanks around the equals sign
    // stay, while the blanks after the old value go with it.
    ini.writeString(QStringLiteral("DB"), QStringLiteral("SERVER"), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(readRaw(), QByteArray("; site settings\n"
                                    "[Db]\n"
                                    "Server = 10.0.0.9\n"
                                    "; the user below is for the plant\n"
                                    "User=sa\n"
                                    "\n"
                                    "[Ui]\n"
                                    "Color=clRed"));
    ini.writeString(QStringLiteral("Ui"), QStringLiteral("Color"), QStringLiteral("clBlue"));
    // Replacing the value in a last line without a line end does not add one.
    EXPECT_TRUE(readRaw().endsWith("[Ui]\nColor=clBlue"));
    // The file's own line end goes with new lines; a last line without one gets one first.
    ini.writeString(QStringLiteral("Ui"), QStringLiteral("Font"), QStringLiteral("9"));
    EXPECT_TRUE(readRaw().endsWith("[Ui]\nColor=clBlue\nFont=9\n"));
    ini.writeString(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_TRUE(readRaw().endsWith("Font=9\n[New]\nK=v\n"));
}

TEST_F(IniFileTest, NewKeyLandsInItsOwnSection) {
    writeRaw(
        "[A]\r\n"
        "a=1\r\n"
        "\r\n"
        "; about B\r\n"
        "[B]\r\n"
        "b=2\r\n"
        "[Empty]\r\n"
        "[C]\r\n"
        "c=3\r\n");
    IniFile ini(path());
    // The new key goes after the last filled line of its section, ahead of the blank line, so that
    // the comment about B stays next to B.
    ini.writeString(QStringLiteral("a"), QStringLiteral("new"), QStringLiteral("x"));
    // A section without keys takes its first one directly below the header.
    ini.writeString(QStringLiteral("Empty"), QStringLiteral("e"), QStringLiteral("y"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("one"));
    EXPECT_EQ(readRaw(), QByteArray("[A]\r\n"
                                    "a=one\r\n"
                                    "new=x\r\n"
                                    "\r\n"
                                    "; about B\r\n"
                                    "[B]\r\n"
                                    "b=2\r\n"
                                    "[Empty]\r\n"
                                    "e=y\r\n"
                                    "[C]\r\n"
                                    "c=3\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("New")), QStringLiteral("x"));
    EXPECT_EQ(ini.readString(QStringLiteral("B"), QStringLiteral("new"), QStringLiteral("-")),
              QStringLiteral("-"));
}

TEST_F(IniFileTest, ValueIsKeptOnOneLine) {
    IniFile ini(path());
    // CR and LF become one space apiece, which is why the CRLF leaves two. Written as they are,
    // they would start new lines that could be read as keys or headers.
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\nb\nc"));
    ini.writeString(QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("a  b c"));
    EXPECT_EQ(ini.keys(QStringLiteral("S")), QStringList({QStringLiteral("K"), QStringLiteral("L")}));
}

TEST_F(IniFileTest, WriteFailuresThrow) {
    IniFile inMissingFolder(dir_.filePath(QStringLiteral("no/such/folder/sys.ini")));
    // Caught by hand and not with EXPECT_THROW, because the message must name the file.
    try {
        inMissingFolder.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sys.ini"), std::string::npos) << e.what();
    }
    // An empty key name is refused, though the path itself could be written.
    EXPECT_THROW(IniFile(path()).writeString(QStringLiteral("S"), QString(), QStringLiteral("v")),
                 std::runtime_error);
    // A path that cannot be read as a file is not replaced.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("dir.ini")));
    EXPECT_THROW(
        IniFile(path("dir.ini")).writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")),
        std::runtime_error);
    EXPECT_TRUE(QFileInfo(path("dir.ini")).isDir());
}

TEST(ColorText, RoundTrips) {
    struct Case {
        int color;
        const char* text;
    };
    // The low byte is red and the high one blue, so 0x0000FF is clRed. System colours carry 0xFF
    // in the top byte. Numbers without a name, even with that top byte, are written as a dollar
    // sign and eight hex digits, so -1 becomes $FFFFFFFF.
    const Case cases[] = {
        {0x000000, "clBlack"},
        {0x0000FF, "clRed"},
        {0xFF0000, "clBlue"},
        {0xC0DCC0, "clMoneyGreen"},
        {0xA4A0A0, "clMedGray"},
        {0x1FFFFFFF, "clNone"},
        {0x20000000, "clDefault"},
        {static_cast<int>(0xFF000000), "clScrollBar"},
        {static_cast<int>(0xFF00000F), "clBtnFace"},
        {static_cast<int>(0xFF000015), "cl3DDkShadow"},
        {static_cast<int>(0xFF00001A), "clHotLight"},
        {static_cast<int>(0xFF00001E), "clMenuBar"},
        {13882071, "$00D3D2D7"},
        {0x000001, "$00000001"},
        {static_cast<int>(0xFF000019), "$FF000019"},
        {static_cast<int>(0xFF00001F), "$FF00001F"},
        {-1, "$FFFFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colorToString(c.color), QLatin1String(c.text));
        EXPECT_EQ(stringToColor(QLatin1String(c.text)), c.color);
    }
}

TEST(ColorText, ParsesOtherSpellings) {
    struct Case {
        const char* text;
        int color;
    };
    // Signed and unsigned decimals with the same 32 bits mean the same colour: -16777201 and
    // 4278190095 are both 0xFF00000F. Names ignore case and surrounding blanks.
    const Case cases[] = {
        {"CLRED", 0x0000FF},
        {"clbtnface", static_cast<int>(0xFF00000F)},
        {" clWindow ", static_cast<int>(0xFF000005)},
        {"13882071", 13882071},
        {"0", 0},
        {"-16777201", static_cast<int>(0xFF00000F)},
        {"4278190095", static_cast<int>(0xFF00000F)},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"$d3d2d7", 0xD3D2D7},
        {"0x00D3D2D7", 0xD3D2D7},
        {"0XFF", 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stringToColor(QLatin1String(c.text)), c.color);
    }
}

TEST(ColorText, RejectsBadText) {
    // A text must fit as a whole. A sign is taken only as one minus before decimal digits, hex has
    // at most eight digits, and the two long decimals lie just outside the range of 32 bits.
    for (const char* text : {"", " ", "red", "clRedd", "$", "$123456789", "$GG", "$-1", "0x", "0x+1", "12ab",
                             "+5", "1 2", "-", "--1", "4294967296", "-2147483649", "1e3", "$ FF"}) {
        SCOPED_TRACE(text);
        // No number could signal an error, as even -1 is a colour that can be written.
        EXPECT_EQ(stringToColor(QLatin1String(text)), std::nullopt);
    }
    // Unicode counts these as digits, so a check with QChar::isDigit would let them pass.
    EXPECT_EQ(stringToColor(u("１２")), std::nullopt);  // full-width digits
}

TEST(ColorText, ToQColor) {
    EXPECT_EQ(toQColor(0x0000FF), QColor(255, 0, 0));
    // 13882071 is 0xD3D2D7, and read from the low end that is red D7, green D2, blue D3.
    EXPECT_EQ(toQColor(13882071), QColor(0xD7, 0xD2, 0xD3));
    EXPECT_EQ(toQColor(0x800000), QColor(0, 0, 0x80));
    // System colours have fixed values here, whatever the desktop's theme. The star needs a known
    // name, since an empty optional must not be dereferenced.
    EXPECT_EQ(toQColor(*stringToColor(QStringLiteral("clWindow"))), QColor(Qt::white));
    EXPECT_EQ(toQColor(*stringToColor(QStringLiteral("clWindowText"))), QColor(Qt::black));
    EXPECT_EQ(toQColor(*stringToColor(QStringLiteral("clBtnFace"))), QColor(240, 240, 240));
    EXPECT_EQ(toQColor(*stringToColor(QStringLiteral("clInfoBk"))), QColor(255, 255, 225));
    // These numbers stand for no particular colour, so callers have to check isValid before
    // painting with the result.
    EXPECT_FALSE(toQColor(clNone).isValid());
    EXPECT_FALSE(toQColor(clDefault).isValid());
    EXPECT_FALSE(toQColor(static_cast<int>(0xFF000019)).isValid());
}
