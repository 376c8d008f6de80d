#pragma once
// Compiling a pattern from a string, and walking texts through an engine.
#include "controls/editors/regexpr/RegExpr.h"
#include "platform/rtl/MemoryStream.h"

inline void Compile(TuiRegExpr& ARegExpr, const AnsiString& APattern) {
  TMemoryStream stream;
  if (!APattern.empty()) stream.WriteBuffer(APattern.data(), static_cast<Integer>(APattern.size()));
  ARegExpr.CompileFromStream(&stream);
}

// Steps every character of AText; false when one is refused.
inline bool StepText(TuiRegExpr& ARegExpr, const AnsiString& AText) {
  for (char c : AText) {
    char ch = c;
    if (!ARegExpr.StepForward(ch)) return false;
  }
  return true;
}
