/*
 * Wraps one argument as a tagged value: the constructor chosen by the argument's type sets FKind
 * and fills the matching field. The constructors are implicit, so a braced list of plain values
 * converts by itself. The accessors do not check the kind, so a caller looks at Kind or IsInteger
 * first; a field that was not filled reads as zero or empty.
 */
#pragma once
// One argument of an argument list (the runtime's "array of const") as Format and
// Exception's formatted constructor take it. Strings are held by view: a TVarRec lives only as
// long as the argument list of the call it was written in.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/Types.h"

class TVarRec {
 public:
  enum class TKind { vtInteger, vtInt64, vtUInt64, vtExtended, vtAnsiString, vtWideString, vtChar,
                     vtPointer, vtBoolean };

  TVarRec(int v) : FKind(TKind::vtInteger), FInt(v) {}
  // Every unsigned value fits in the signed 64-bit field, so 4294967295 stays positive.
  TVarRec(unsigned v) : FKind(TKind::vtInt64), FInt(v) {}
  TVarRec(long v) : FKind(TKind::vtInt64), FInt(v) {}
  TVarRec(long long v) : FKind(TKind::vtInt64), FInt(v) {}
  TVarRec(unsigned long v) : FKind(TKind::vtUInt64), FUInt(v) {}
  TVarRec(unsigned long long v) : FKind(TKind::vtUInt64), FUInt(v) {}
  TVarRec(float v) : FKind(TKind::vtExtended), FFloat(v) {}
  TVarRec(double v) : FKind(TKind::vtExtended), FFloat(v) {}
  TVarRec(long double v) : FKind(TKind::vtExtended), FFloat(v) {}
  TVarRec(char v) : FKind(TKind::vtChar), FChar(v) {}
  // Stored as 0 or 1 in FInt, yet IsInteger is false for it.
  TVarRec(bool v) : FKind(TKind::vtBoolean), FInt(v) {}
  // A null pointer becomes empty text, because a string_view must not be built from null.
  TVarRec(const char* v) : FKind(TKind::vtAnsiString), FText(v ? v : "") {}
  TVarRec(const AnsiString& v) : FKind(TKind::vtAnsiString), FText(v) {}
  TVarRec(std::string_view v) : FKind(TKind::vtAnsiString), FText(v) {}
  TVarRec(const WideString& v) : FKind(TKind::vtWideString), FWide(v) {}
  TVarRec(const char16_t* v) : FKind(TKind::vtWideString), FWide(v ? v : u"") {}
  TVarRec(const void* v) : FKind(TKind::vtPointer), FPointer(v) {}
  // A literal nullptr would otherwise be ambiguous between the pointer constructors.
  TVarRec(std::nullptr_t) : FKind(TKind::vtPointer), FPointer(nullptr) {}

  TKind Kind() const { return FKind; }
  bool IsInteger() const {
    return FKind == TKind::vtInteger || FKind == TKind::vtInt64 || FKind == TKind::vtUInt64;
  }
  // The 64 bits are kept and only their reading changes: the largest UInt64 comes back as -1, and
  // AsUInt64 turns -1 into that largest value.
  Int64 AsInt64() const { return FKind == TKind::vtUInt64 ? static_cast<Int64>(FUInt) : FInt; }
  UInt64 AsUInt64() const { return FKind == TKind::vtUInt64 ? FUInt : static_cast<UInt64>(FInt); }
  Extended AsExtended() const { return FFloat; }
  char AsChar() const { return FChar; }
  std::string_view AsAnsi() const { return FText; }
  std::u16string_view AsWide() const { return FWide; }
  const void* AsPointer() const { return FPointer; }

 private:
  TKind FKind;
  Int64 FInt = 0;
  UInt64 FUInt = 0;
  Extended FFloat = 0;
  char FChar = 0;
  std::string_view FText;
  std::u16string_view FWide;
  const void* FPointer = nullptr;
};
