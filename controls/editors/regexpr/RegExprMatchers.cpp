/*
 * Decides whether one typed byte fits one pattern element. Separators and literals can also name
 * the character they require, which completion relies on; sets combine other matchers and own
 * them, so duplicating a set copies its members too. The matchers are const, but a literal may
 * rewrite the caller's byte.
 */
#include "controls/editors/regexpr/RegExprMatchers.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

bool IsRegExprSpace(char Ch) {
  // Byte 11, the vertical tab, is not in the list.
  return Ch == 0 || Ch == 9 || Ch == 10 || Ch == 12 || Ch == 13 || Ch == 32;
}

bool TuiRegExprSymbol::Matches(char& Ch, bool CaseInsensitive) const {
  if (!CaseInsensitive) return Ch == FSymbol;
  if (AnsiUpperCase(AnsiString(1, Ch)) != AnsiUpperCase(AnsiString(1, FSymbol))) return false;
  // Typing a against the literal A hands back A, so the caller receives the pattern's case.
  Ch = FSymbol;
  return true;
}
std::unique_ptr<TuiRegExprItem> TuiRegExprSymbol::Duplicate() const {
  return std::make_unique<TuiRegExprSymbol>(FSymbol);
}
bool TuiRegExprSymbol::ForcedChar(char& Ch) const {
  Ch = FSymbol;
  return true;
}

// The setting is read on each call, so a changed separator reaches a pattern compiled earlier.
bool TuiRegExprTimeSeparator::Matches(char& Ch, bool) const { return Ch == FormatSettings().TimeSeparator; }
std::unique_ptr<TuiRegExprItem> TuiRegExprTimeSeparator::Duplicate() const {
  return std::make_unique<TuiRegExprTimeSeparator>();
}
bool TuiRegExprTimeSeparator::ForcedChar(char& Ch) const {
  Ch = FormatSettings().TimeSeparator;
  return true;
}

bool TuiRegExprDateSeparator::Matches(char& Ch, bool) const { return Ch == FormatSettings().DateSeparator; }
std::unique_ptr<TuiRegExprItem> TuiRegExprDateSeparator::Duplicate() const {
  return std::make_unique<TuiRegExprDateSeparator>();
}
bool TuiRegExprDateSeparator::ForcedChar(char& Ch) const {
  Ch = FormatSettings().DateSeparator;
  return true;
}

bool TuiRegExprSubrange::Matches(char& Ch, bool) const {
  // Plain char may be signed, which would make bytes from 128 up negative; compared unsigned, a
  // range from 192 to 255 holds 200.
  const auto c = static_cast<unsigned char>(Ch);
  return static_cast<unsigned char>(FFirst) <= c && c <= static_cast<unsigned char>(FLast);
}
std::unique_ptr<TuiRegExprItem> TuiRegExprSubrange::Duplicate() const {
  return std::make_unique<TuiRegExprSubrange>(FFirst, FLast);
}

bool TuiRegExprUserEnumeration::Matches(char& Ch, bool CaseInsensitive) const {
  for (const auto& member : FMembers)
    if (member->Matches(Ch, CaseInsensitive)) return !Inverse;
  // No member matched: a plain set refuses, an inverse one accepts, so an inverse set without
  // members accepts every byte.
  return Inverse;
}
std::unique_ptr<TuiRegExprItem> TuiRegExprUserEnumeration::Duplicate() const {
  auto copy = std::make_unique<TuiRegExprUserEnumeration>(Inverse);
  for (const auto& member : FMembers) copy->Add(member->Duplicate());
  return copy;
}

bool TuiRegExprDigit::Matches(char& Ch, bool) const { return (Ch >= '0' && Ch <= '9') != Inverse; }
std::unique_ptr<TuiRegExprItem> TuiRegExprDigit::Duplicate() const {
  return std::make_unique<TuiRegExprDigit>(Inverse);
}

bool TuiRegExprIdLetter::Matches(char& Ch, bool) const {
  const bool id = (Ch >= 'a' && Ch <= 'z') || (Ch >= 'A' && Ch <= 'Z') || (Ch >= '0' && Ch <= '9') || Ch == '_';
  return id != Inverse;
}
std::unique_ptr<TuiRegExprItem> TuiRegExprIdLetter::Duplicate() const {
  return std::make_unique<TuiRegExprIdLetter>(Inverse);
}

bool TuiRegExprSpace::Matches(char& Ch, bool) const { return IsRegExprSpace(Ch) != Inverse; }
std::unique_ptr<TuiRegExprItem> TuiRegExprSpace::Duplicate() const {
  return std::make_unique<TuiRegExprSpace>(Inverse);
}
