#include "platform/rtl/Ole.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<Integer> InitializeCalls{0};
std::atomic<Integer> UninitializeCalls{0};
}  // namespace

bool IsEqualGUID(const GUID& A, const GUID& B) {
  return A.Data1 == B.Data1 && A.Data2 == B.Data2 && A.Data3 == B.Data3 && std::memcmp(A.Data4, B.Data4, 8) == 0;
}

HRESULT OleInitialize(void*) {
  ++InitializeCalls;
  return S_OK;
}

void OleUninitialize() { ++UninitializeCalls; }

Integer OleInitializeCalls() { return InitializeCalls; }
Integer OleUninitializeCalls() { return UninitializeCalls; }

HRESULT CoCreateInstance(const GUID&, void*, DWORD, const GUID&, void** Object) {
  if (Object != nullptr) *Object = nullptr;
  return REGDB_E_CLASSNOTREG;
}
