#pragma once
// A paste into a regular-expression mask: the pasted text goes between the text before and after
// the selection as the pattern takes it. The literals and forced characters of the pattern may be
// in the pasted text or left out: a character the pattern refuses is taken as one of the forced
// characters just placed (repeated by the pasted text), or the forced characters it leaves out are
// put in before it. Anything else refuses the whole paste, so that it never gives another value.
#include "controls/editors/regexpr/RegExpr.h"

struct TuiMaskPasteResult {
  AnsiString Text;
  // After the pasted part (and, with completion, the forced characters that follow it).
  Integer Caret = 0;
};

// AEngine is compiled and without completion; AComplete types the forced characters after every
// character as the extended mode does. False when the paste cannot stand there.
bool PasteIntoPattern(TuiRegExpr& AEngine, bool AComplete, const AnsiString& ABefore, const AnsiString& AText,
                      const AnsiString& AAfter, TuiMaskPasteResult& AResult);
