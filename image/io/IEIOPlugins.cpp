#include "image/io/IEIOPlugins.h"

#include <vector>

namespace {
std::vector<TIEIOPlugin>& Plugins() {
  static std::vector<TIEIOPlugin> list;
  return list;
}

// Handler Fn of the module called under the plug-in's lock; empty stays empty.
template <class F>
F Locked(F Fn, TCriticalSection* Lock) {
  if (!Fn) return Fn;
  return [Fn = std::move(Fn), Lock](auto&&... Args) {
    Lock->Enter();
    try {
      if constexpr (std::is_void_v<decltype(Fn(Args...))>) {
        Fn(Args...);
        Lock->Leave();
      } else {
        auto r = Fn(Args...);
        Lock->Leave();
        return r;
      }
    } catch (...) {
      Lock->Leave();
      throw;
    }
  };
}
}  // namespace

TIEFileFormatCode IEAddIOPlugin(const AnsiString& FileName) {
  HMODULE module = LoadLibraryA(FileName.c_str());
  if (module == nullptr) return ioUnknown;
  auto entry = reinterpret_cast<TIEPluginFormatEntry>(GetProcAddress(module, IEPluginFormatEntryName));
  TIEFileFormatCode code = ioUnknown;
  auto lock = std::make_unique<TCriticalSection>();
  {
    // The record holds code of the module: it goes before the module may be unloaded.
    TIEFormatRecord record;
    if (entry != nullptr && entry(record) && record.FileType != ioUnknown && FindFormatRecord(record.FileType) == nullptr) {
      record.InternalFormat = false;
      record.ReadFunction = Locked(std::move(record.ReadFunction), lock.get());
      record.WriteFunction = Locked(std::move(record.WriteFunction), lock.get());
      record.TryFunction = Locked(std::move(record.TryFunction), lock.get());
      RegisterFormat(record);
      code = record.FileType;
    }
  }
  if (code == ioUnknown) {
    FreeLibrary(module);
    return ioUnknown;
  }
  Plugins().push_back(TIEIOPlugin{module, code, std::move(lock)});
  return code;
}

Integer IEIOPluginCount() { return static_cast<Integer>(Plugins().size()); }

const TIEIOPlugin& IEIOPluginAt(Integer Index) { return Plugins().at(static_cast<std::size_t>(Index)); }

void FreeIOPlugins() {
  // The records hold code of the modules: they go before the modules may be unloaded.
  for (TIEIOPlugin& p : Plugins()) UnregisterFormat(p.FileType);
  FreeRetiredFormats();
  for (TIEIOPlugin& p : Plugins()) {
    p.Lock.reset();
    FreeLibrary(p.Module);
    p.Module = nullptr;
  }
  Plugins().clear();
}
