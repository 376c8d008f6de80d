#pragma once
// The names under which enumeration members and named integer constants (colours, cursors) are
// written and read by the component streaming. Kept apart from PropInfo.h so that a header which
// names its enumerations needs none of the property machinery.
#include <cstddef>
#include <iterator>

#include "platform/rtl/Types.h"

// Names of the members of an enumeration, in value order from 0.
struct TEnumInfo {
  const char* const* Names;
  int Count;
};
const TEnumInfo& BooleanEnumInfo();
// -1 when Name is none of the members (compared without regard to case).
int GetEnumValue(const TEnumInfo& Info, const AnsiString& Name);

// Gives the enumeration E its member names; placed beside the enumeration.
#define DECLARE_ENUM_NAMES(E, ...)                                              \
  inline const TEnumInfo& GetEnumInfo(E) {                                      \
    static const char* const names[] = {__VA_ARGS__};                           \
    static const TEnumInfo info{names, static_cast<int>(std::size(names))};     \
    return info;                                                                \
  }

// Integer values that are written by name (colour and cursor constants).
struct TIdentMapEntry {
  Integer Value;
  const char* Name;
};
struct TIdentMap {
  const TIdentMapEntry* Entries;
  std::size_t Count;
};
bool IdentToInt(const AnsiString& Ident, Integer& Int, const TIdentMap& Map);
bool IntToIdent(Integer Int, AnsiString& Ident, const TIdentMap& Map);
