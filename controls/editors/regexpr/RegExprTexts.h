#pragma once
// The regular-expression engine's messages, as numbered resource strings of the library (read
// through uiResourceText, so a registered replacement takes effect).
#include "platform/rtl/Types.h"

enum : Integer {
  sRegExprLine = 65100,                 // "Линия"
  sRegExprColumn = 65101,               // "Символ"
  sRegExprStreamNotAssigned = 65102,
  sRegExprStreamEmpty = 65103,
  sRegExprNotCompiled = 65104,
  sRegExprIncorrectInteger = 65105,
  sRegExprTooBigReference = 65106,
  sRegExprEmptyEnumeration = 65107,
  sRegExprSubrangeOrder = 65108,
  sRegExprHexExpected = 65109,
  sRegExprHexExpectedInstead = 65110,   // %s
  sRegExprMissing = 65111,              // %s
  sRegExprUnnecessary = 65112,          // %s
  sRegExprSpaceAfterBackslash = 65113,
  sRegExprIncorrectParameter = 65114,
  sRegExprCannotApplyQuantifier = 65115,
  sRegExprPlusNotHere = 65116,
  sRegExprStarNotHere = 65117,
  sRegExprEmptyAlternative = 65118,
  sRegExprEmptyBlock = 65119,
  sRegExprIncorrect = 65120,            // %s
  sRegExprIncorrectQuantifier = 65121,  // %s
};

// The text of one of the engine's resource strings.
AnsiString RegExprText(Integer AIdent);
// The text with its one %s replaced by AValue.
AnsiString RegExprText(Integer AIdent, const AnsiString& AValue);
