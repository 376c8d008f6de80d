/*
 * Maps the library calls onto dlopen, dlsym and dlclose, and keeps the text of the last failure
 * per thread until a success clears it.
 */
#include "platform/rtl/Libraries.h"

#include <dlfcn.h>

namespace {
thread_local AnsiString LastError;

// dlerror resets itself when read, so it is called once and its text kept here.
void KeepError() {
  const char* text = dlerror();
  LastError = text != nullptr ? text : "";
}
}  // namespace

HMODULE LoadLibraryA(const char* FileName) {
  if (FileName == nullptr || *FileName == 0) {
    LastError = "no library name";
    return nullptr;
  }
  // Symbols stay private to the library: two libraries may export the same entry point.
  void* module = dlopen(FileName, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    KeepError();
    return nullptr;
  }
  LastError.clear();
  return static_cast<HMODULE>(module);
}

FARPROC GetProcAddress(HMODULE Module, const char* ProcName) {
  if (Module == nullptr || ProcName == nullptr) {
    LastError = "no module or name";
    return nullptr;
  }
  // Discards a pending older message, so KeepError reports this lookup.
  dlerror();
  void* symbol = dlsym(Module, ProcName);
  if (symbol == nullptr) {
    KeepError();
    return nullptr;
  }
  LastError.clear();
  return reinterpret_cast<FARPROC>(symbol);
}

bool FreeLibrary(HMODULE Module) {
  // A null module leaves the last error text as it was.
  if (Module == nullptr) return false;
  if (dlclose(Module) != 0) {
    KeepError();
    return false;
  }
  LastError.clear();
  return true;
}

AnsiString LibraryLastError() { return LastError; }
