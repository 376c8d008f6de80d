#pragma once
// Shared libraries loaded by path or name at run time, their entry points taken by name, and each
// load given back once. A library stays mapped while any load of it remains.
#include "platform/rtl/Types.h"

using HMODULE = struct HMODULE__*;
using FARPROC = void (*)();

// nullptr when the library cannot be loaded; LibraryLastError tells why.
HMODULE LoadLibraryA(const char* FileName);
// nullptr for a missing name or a null module.
FARPROC GetProcAddress(HMODULE Module, const char* ProcName);
// Gives back one load; false for a null module or when the system refuses.
bool FreeLibrary(HMODULE Module);
// Why the last load or lookup on this thread failed; empty after a success.
AnsiString LibraryLastError();
