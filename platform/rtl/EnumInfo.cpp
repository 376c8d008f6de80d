/*
 * Looks names up in enumeration and identifier tables by linear search, ignoring case from name to
 * value. The first match wins where a table repeats a name or value.
 */
#include "platform/rtl/EnumInfo.h"

#include "platform/rtl/StrUtils.h"

const TEnumInfo& BooleanEnumInfo() {
  static const char* const names[] = {"False", "True"};
  static const TEnumInfo info{names, 2};
  return info;
}

int GetEnumValue(const TEnumInfo& Info, const AnsiString& Name) {
  for (int i = 0; i < Info.Count; ++i)
    if (SameText(Info.Names[i], Name)) return i;
  return -1;
}

// Int is left untouched when the name is not found, so the caller must check the result.
bool IdentToInt(const AnsiString& Ident, Integer& Int, const TIdentMap& Map) {
  for (std::size_t i = 0; i < Map.Count; ++i)
    if (SameText(Map.Entries[i].Name, Ident)) {
      Int = Map.Entries[i].Value;
      return true;
    }
  return false;
}

bool IntToIdent(Integer Int, AnsiString& Ident, const TIdentMap& Map) {
  for (std::size_t i = 0; i < Map.Count; ++i)
    if (Map.Entries[i].Value == Int) {
      Ident = Map.Entries[i].Name;
      return true;
    }
  return false;
}
