#pragma once
// Named binary resources embedded in the program at build time (cmake/Resources.cmake generates a
// table and a registration function per vlet_resources call) and found by type and name; both
// compare case-insensitively (ASCII letters).
//
// Tables are registered explicitly: each unit calls its generated registration function from its
// start-up step. The tables themselves are constant data, so nothing depends on the order of
// static initializers, and a static library's table is linked in exactly when its function is
// called.
#include <cstddef>
#include <optional>
#include <span>

#include "platform/rtl/MemoryStream.h"

DECLARE_EXCEPTION(EResNotFound, Exception)

// Resource types the program uses.
inline constexpr const char* RT_CURSOR = "CURSOR";
inline constexpr const char* RT_BITMAP = "BITMAP";
inline constexpr const char* RT_ICON = "ICON";
inline constexpr const char* RT_RCDATA = "RCDATA";  // form descriptions and other raw data
inline constexpr const char* RT_STRING = "STRING";

struct TResourceEntry {
  const char* Type;
  const char* Name;
  const Byte* Data;
  std::size_t Size;
};

// Makes the resources of a table findable. A later table's resource hides an earlier one of the
// same type and name. The table must outlive its registration.
void RegisterResources(const TResourceEntry* Entries, std::size_t Count);
// Forgets the resources of a table registered before.
void UnregisterResources(const TResourceEntry* Entries, std::size_t Count);

// The bytes of a resource, or nothing when there is none of that type and name.
std::optional<std::span<const Byte>> FindResource(const AnsiString& Type, const AnsiString& Name);

// The text of the numbered string resource Ident: the STRING resource named "#<Ident>" (code page
// 1251 bytes), or "" when the program has none.
AnsiString LoadResString(Integer Ident);

// A read-only stream over an embedded resource; raises EResNotFound "Resource <name> not found".
class TResourceStream : public TCustomMemoryStream {
  DECLARE_METACLASS(TResourceStream, TCustomMemoryStream)
 public:
  TResourceStream(const AnsiString& ResType, const AnsiString& ResName);
  // Raises EStreamError: resources cannot be changed.
  Integer Write(const void* Buffer, Integer Count) override;
};
