/*
 * Converts integers to text, replaces or deletes a character, and finds a free component name by
 * counting up from 1.
 */
#include "chart/base/PlotTextUtils.h"

#include <string>

AnsiString IntText(Integer Value) { return std::to_string(Value); }

AnsiString SubstituteChar(const AnsiString& Text, char Search, char Replacement) {
  AnsiString Result;
  Result.reserve(Text.size());
  for (char C : Text) {
    if (C != Search)
      Result += C;
    else if (Replacement != '\0')
      Result += Replacement;
  }
  return Result;
}

AnsiString UniqueComponentName(const TComponent* Owner, const AnsiString& Prefix) {
  for (Integer N = 1;; ++N) {
    AnsiString Name = Prefix + IntText(N);
    // Without an owner there is nothing to clash with, so the first candidate, Prefix and 1, is
    // returned.
    if (!Owner || !Owner->FindComponent(Name)) return Name;
  }
}
