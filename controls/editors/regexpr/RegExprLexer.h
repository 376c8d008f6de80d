#pragma once
// The first pass of a compile: the pattern's bytes become lexems, every fault collected with its
// position and the pass going on after it.
#include <vector>

#include "controls/editors/regexpr/RegExprErrors.h"

enum TuiLexemKind : Byte {
  lkLiteral = 0,
  lkOperator = 1,
  lkNumber = 2,
  lkAll = 3,
  lkIdLetter = 4,
  lkNotIdLetter = 5,
  lkDigit = 6,
  lkNotDigit = 7,
  lkSpace = 8,
  lkNotSpace = 9,
  lkBackReference = 10,
  lkDateSeparator = 11,
  lkTimeSeparator = 12,
};

struct TuiLexem {
  Cardinal Column = 0;
  Byte Kind = lkLiteral;
  Cardinal Line = 0;
  AnsiString Text;
  bool IsOperator(char AOp) const { return Kind == lkOperator && Text.size() == 1 && Text[0] == AOp; }
};

using TuiLexems = std::vector<TuiLexem>;

// Appends the lexems of ASource to ALexems and its faults to AErrors.
void LexRegExpr(const AnsiString& ASource, TuiLexems& ALexems, TuiRegExprErrors& AErrors);
