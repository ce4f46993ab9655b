#pragma once
// A screen keeps its SQL and messages as char16_t literals beside its layout; text makes one the
// QString that an API or a comparison wants, wherever the screen lives under torva.
#include <QString>

namespace torva {

inline QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

}  // namespace torva
