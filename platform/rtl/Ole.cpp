/*
 * Provides class registration and creation inside one process. CoRegisterClassObject stores a
 * factory under a number, CoCreateInstance finds it by class id and runs it, and
 * CoRevokeClassObject removes it by that number. The list and the number counter share one mutex;
 * the call counters are atomic and need none.
 */
#include "platform/rtl/Ole.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
std::atomic<Integer> InitializeCalls{0};
std::atomic<Integer> UninitializeCalls{0};

struct TRegisteredClass {
  GUID ClassId;
  TClassFactory Factory;
  DWORD Register;
};
std::mutex ClassesLock;
std::vector<TRegisteredClass> Classes;
// Numbering starts at 1, and a refused registration reports 0.
DWORD NextRegister = 1;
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

HRESULT CoCreateInstance(const GUID& ClassId, void*, DWORD, const GUID& InterfaceId, void** Object) {
  if (Object == nullptr) return E_POINTER;
  *Object = nullptr;
  // The factory is copied under the lock and called after its release, so it may itself create or
  // register classes without a deadlock.
  TClassFactory factory;
  {
    std::lock_guard<std::mutex> guard(ClassesLock);
    // The latest registration wins.
    for (auto it = Classes.rbegin(); it != Classes.rend(); ++it)
      if (IsEqualGUID(it->ClassId, ClassId)) {
        factory = it->Factory;
        break;
      }
  }
  if (!factory) return REGDB_E_CLASSNOTREG;
  const HRESULT result = factory(InterfaceId, Object);
  // Clears whatever a failing factory left behind, so the caller gets a pointer only together with
  // S_OK.
  if (result != S_OK) *Object = nullptr;
  return result;
}

HRESULT CoRegisterClassObject(const GUID& ClassId, TClassFactory Factory, DWORD& Register) {
  Register = 0;
  if (!Factory) return E_POINTER;
  std::lock_guard<std::mutex> guard(ClassesLock);
  Register = NextRegister++;
  Classes.push_back({ClassId, std::move(Factory), Register});
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD Register) {
  std::lock_guard<std::mutex> guard(ClassesLock);
  // Removing the latest registration of a class brings an earlier one back into use, since
  // creation searches from the end.
  for (auto it = Classes.begin(); it != Classes.end(); ++it)
    if (it->Register == Register) {
      Classes.erase(it);
      return S_OK;
    }
  return CO_E_OBJNOTREG;
}
