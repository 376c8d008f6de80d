#pragma once
// The component object services the acquisition front ends start. Initialisation only counts its
// calls. No system service offers classes here: a creation finds only the classes this process
// registered itself, and answers "class not registered" for every other.
#include <cstdint>
#include <functional>

#include "platform/rtl/Types.h"

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003L);
constexpr HRESULT CO_E_OBJNOTREG = static_cast<HRESULT>(0x800401FBL);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002L);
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
// A class served by this process: Factory makes an object and answers it as InterfaceId.
using TClassFactory = std::function<HRESULT(const GUID& InterfaceId, void** Object)>;
// Register receives the number that revokes the class; a later registration of the same class
// replaces the earlier until it is revoked.
HRESULT CoRegisterClassObject(const GUID& ClassId, TClassFactory Factory, DWORD& Register);
HRESULT CoRevokeClassObject(DWORD Register);
