#pragma once
// The few component-model types the two server libraries' entry points need, as plain C-compatible
// values: result codes and the 16-byte class and interface identifier.
#include <cstdint>

namespace torva::com {

using HRESULT = std::int32_t;

// Failure codes have the top bit set; they are written as their 32-bit patterns.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16, "a GUID is 16 bytes, as callers lay it out");

// Identifiers travel as pointers, so the signatures stay valid under C linkage.
using REFCLSID = const GUID*;
using REFIID = const GUID*;

bool operator==(const GUID& a, const GUID& b);

}  // namespace torva::com
