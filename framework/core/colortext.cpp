/*
 * Converts colour integers to and from text, and to QColor for drawing. One table of names and
 * values serves both text directions, searched by value when writing and by name when reading.
 * Numbers outside the table are written as hex that the reader takes back to the same 32 bits.
 * System colours remain indexes in the integer and get an RGB value only in the QColor step.
 */
#include "framework/core/colortext.h"

#include <algorithm>
#include <array>
#include <limits>

namespace torva::core {

namespace {

// The OR is done unsigned, and the result is negative as an int: sys(15) is 0xFF00000F, or
// -16777201.
constexpr int sys(int index) {
    return static_cast<int>(0xFF000000u | static_cast<unsigned>(index));
}

struct NamedColor {
    const char* name;
    int value;
};

// Values are unique here, so a value leads back to one name. System index 25 has no entry.
constexpr std::array<NamedColor, 52> namedColors{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", sys(0)},
    {"clBackground", sys(1)},
    {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)},
    {"clMenu", sys(4)},
    {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)},
    {"clMenuText", sys(7)},
    {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)},
    {"clActiveBorder", sys(10)},
    {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)},
    {"clHighlight", sys(13)},
    {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)},
    {"clBtnShadow", sys(16)},
    {"clGrayText", sys(17)},
    {"clBtnText", sys(18)},
    {"clInactiveCaptionText", sys(19)},
    {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)},
    {"cl3DLight", sys(22)},
    {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)},
    {"clHotLight", sys(26)},
    {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)},
    {"clMenuHighlight", sys(29)},
    {"clMenuBar", sys(30)},
}};

// Light-theme RGB of the system colours by index; index 25 has no colour.
constexpr std::array<QRgb, 31> systemRgb{{
    0xFFC8C8C8, 0xFF000000, 0xFF99B4D1, 0xFFBFCDDB, 0xFFF0F0F0, 0xFFFFFFFF, 0xFF646464, 0xFF000000,
    0xFF000000, 0xFF000000, 0xFFB4B4B4, 0xFFF4F7FC, 0xFFABABAB, 0xFF0078D7, 0xFFFFFFFF, 0xFFF0F0F0,
    0xFFA0A0A0, 0xFF6D6D6D, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF696969, 0xFFE3E3E3, 0xFF000000,
    0xFFFFFFE1, 0,          0xFF0066CC, 0xFFB9D1EA, 0xFFD7E4F2, 0xFF0078D7, 0xFFF0F0F0,
}};

// Linear search; the result points into the static table, so it stays valid, and is nullptr when
// nothing matches.
template <typename F>
const NamedColor* findNamed(F matches) {
    for (const NamedColor& c : namedColors)
        if (matches(c))
            return &c;
    return nullptr;
}

// True for an empty view, so callers test for emptiness themselves.
bool allOf(QStringView s, bool (*pred)(char16_t)) {
    return std::all_of(s.begin(), s.end(), [pred](QChar c) { return pred(c.unicode()); });
}
bool isDecDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool isHexDigit(char16_t c) {
    return isDecDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::optional<int> parseHex(QStringView digits) {
    // Eight digits are the most 32 bits can hold. Checking the digits first keeps out what toUInt
    // might accept, such as a sign or a second 0x prefix.
    if (digits.isEmpty() || digits.size() > 8 || !allOf(digits, isHexDigit))
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

QString colorToString(int color) {
    if (const NamedColor* c = findNamed([color](const NamedColor& n) { return n.value == color; }))
        return QLatin1String(c->name);
    // The unsigned cast makes a negative colour print as its bit pattern rather than with a minus
    // sign.
    return QLatin1Char('$') +
           QStringLiteral("%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<int> stringToColor(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const NamedColor* c = findNamed(
            [&t](const NamedColor& n) { return t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0; }))
        return c->value;
    if (t.startsWith(QLatin1Char('$')))
        return parseHex(QStringView(t).mid(1));
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return parseHex(QStringView(t).mid(2));
    // Plain digits with an optional minus; the number parsers alone would take more than that.
    const QStringView digits = t.startsWith(QLatin1Char('-')) ? QStringView(t).mid(1) : QStringView(t);
    if (digits.isEmpty() || !allOf(digits, isDecDigit))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    // Both spellings of the upper half are accepted: -16777201 and 4278190095 each end as
    // 0xFF00000F, clBtnFace.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return static_cast<int>(static_cast<quint32>(value));
}

QColor toQColor(int color) {
    // Tested first, because the byte split below would turn clNone into white and clDefault into
    // black.
    if (color == clNone || color == clDefault)
        return {};
    const auto bits = static_cast<quint32>(color);
    if ((bits & 0xFF000000u) == 0xFF000000u) {
        const quint32 index = bits & 0x00FFFFFFu;
        // The bounds test must come before the lookup: -1 gives index 0xFFFFFF. Zero can mark a
        // missing colour because black is stored as 0xFF000000.
        if (index >= systemRgb.size() || systemRgb[index] == 0)
            return {};
        return QColor::fromRgb(systemRgb[index]);
    }
    // Red is the lowest byte, the reverse of QRgb, so 0x0000FF is pure red. The top byte is
    // ignored.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

}  // namespace torva::core
