#pragma once
// Colours as the configuration files and screen layouts store them: an int 0x00BBGGRR, with
// names for the common colours and 0xFF000000 | index for the system colours.
#include <QColor>
#include <QString>
#include <optional>

namespace torva::core {

inline constexpr int clNone = 0x1FFFFFFF;
inline constexpr int clDefault = 0x20000000;

// The colour's name (e.g. "clRed", "clBtnFace") when it has one, else "$" and eight uppercase
// hex digits ("$00D3D2D7").
QString colorToString(int color);

// A name (any case), "$hex", "0xhex" or a decimal number (negative or up to 4294967295, taken
// as 32 bits); nullopt for anything else. Surrounding blanks are ignored.
std::optional<int> stringToColor(const QString& text);

// The RGB colour; system colours get the usual light-theme values, clNone and clDefault (and
// unknown system colours) an invalid QColor.
QColor toQColor(int color);

}  // namespace torva::core
