#pragma once
// External format modules: a shared library that describes one file format registers it beside the
// built-in ones. The list keeps each module with the code it registered and a lock that lets one
// call at a time into the module; the I/O unit's shut-down unregisters and unloads them all.
#include <memory>

#include "image/io/IEFormatRegistry.h"
#include "platform/rtl/Libraries.h"
#include "platform/rtl/Thread.h"

struct TIEIOPlugin {
  HMODULE Module = nullptr;
  TIEFileFormatCode FileType = ioUnknown;
  std::unique_ptr<TCriticalSection> Lock;
};

// The entry a plug-in module exports (extern "C"): fills the record of its format (code, name,
// extensions, handlers); False when it has none to give.
using TIEPluginFormatEntry = bool (*)(TIEFormatRecord& Record);
constexpr const char* IEPluginFormatEntryName = "IEPluginFormat";

// Loads the module and registers its format as an external one (not internal). ioUnknown, with the
// module unloaded again, when it cannot be loaded, has no entry, gives no record, or names a code
// that is already registered.
TIEFileFormatCode IEAddIOPlugin(const AnsiString& FileName);
Integer IEIOPluginCount();
const TIEIOPlugin& IEIOPluginAt(Integer Index);
// Unregisters every plug-in's format, deletes its lock, unloads its module and empties the list.
void FreeIOPlugins();
