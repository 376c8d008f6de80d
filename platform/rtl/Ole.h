#pragma once
// The component object services the acquisition front ends start. This platform registers no
// component classes: initialisation only counts its calls, and every creation answers "class not
// registered".
#include <cstdint>

#include "platform/rtl/Types.h"

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154L);
constexpr DWORD CLSCTX_LOCAL_SERVER = 4;

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2, Data3;
  std::uint8_t Data4[8];
};
bool IsEqualGUID(const GUID& A, const GUID& B);

HRESULT OleInitialize(void* Reserved);
void OleUninitialize();
// How often each was called in this process.
Integer OleInitializeCalls();
Integer OleUninitializeCalls();

HRESULT CoCreateInstance(const GUID& ClassId, void* Outer, DWORD Context, const GUID& InterfaceId, void** Object);
