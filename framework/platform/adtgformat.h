#pragma once
// The tablegram's format as both directions of the codec read it: element tokens, column flags,
// the sizes of the fixed types and the code page 936 tables. Private to the codec's two files.
#include "framework/core/gbk.h"
#include "framework/platform/adtg.h"

#include <stdexcept>

namespace torva::platform::adtg {

constexpr quint8 kTokenHeader = 0x01, kTokenHandlerOptions = 0x02, kTokenResultDescriptor = 0x03,
                 kTokenTableDescriptor = 0x05, kTokenColumnDescriptor = 0x06, kTokenOriginalRow = 0x07,
                 kTokenChangeRow = 0x0A, kTokenDeleteRow = 0x0C, kTokenInsertRow = 0x0D, kTokenDone = 0x0F,
                 kTokenResultContext = 0x10;
constexpr quint32 kFlagFixed = 0x10, kFlagNullable = 0x20, kFlagMayBeNull = 0x40, kFlagChapter = 0x2000;
constexpr quint16 kTypeChapter = 0x88;
constexpr quint16 kVariantTrue = 0xFFFF;
// The class identifier every tablegram's handler options carry.
constexpr unsigned char kRecordSetGuid[16] = {0xB6, 0x92, 0xF2, 0x3F, 0x04, 0xB2, 0xCF, 0x11,
                                              0x8D, 0x23, 0x00, 0xAA, 0x00, 0x5F, 0xFE, 0x58};

// Code page 936 as the shared tables; a system without the converter refuses the file.
inline const core::GbkTable& gbk() {
    try {
        return core::GbkTable::instance();
    } catch (const std::runtime_error&) {
        throw AdtgError(QStringLiteral("代码页 936 的转换不可用"));
    }
}

inline size_t fixedSize(quint16 type) {
    using namespace adtgtype;
    switch (type) {
        case Null:
            return 0;
        case I1:
        case UI1:
            return 1;
        case I2:
        case UI2:
        case Bool:
            return 2;
        case I4:
        case UI4:
        case R4:
            return 4;
        case I8:
        case UI8:
        case R8:
        case CY:
        case Date:
            return 8;
        case DbDate:
        case DbTime:
            return 6;
        case Guid:
        case DbTimestamp:
            return 16;
        case Numeric:
            return 19;
        default:
            return size_t(-1);
    }
}

inline bool isVariable(quint16 type) {
    return type == adtgtype::Bytes || type == adtgtype::Str || type == adtgtype::WStr;
}

// 10 to the power of a scale the writer uses (0 to 9), exactly as std::pow gives them.
inline constexpr double kPowerOf10[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

inline bool bitSet(const char* map, int bit) {
    return (static_cast<unsigned char>(map[bit / 8]) >> (7 - bit % 8)) & 1;
}

}  // namespace torva::platform::adtg
