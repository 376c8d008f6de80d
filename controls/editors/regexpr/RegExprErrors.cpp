/*
 * Turns a recorded fault into display text by putting its pattern position before the message.
 */
#include "controls/editors/regexpr/RegExprErrors.h"

#include "controls/editors/regexpr/RegExprTexts.h"
#include "platform/rtl/NumberText.h"

AnsiString TuiRegExprError::PositionedText() const {
  AnsiString prefix;
  if (Line > 0) {
    // Labels are looked up at each call, whereas Message was already worded when the fault was
    // recorded.
    prefix = RegExprText(sRegExprLine) + IntToStr(Line);
    if (Column > 0) prefix += ", " + RegExprText(sRegExprColumn) + IntToStr(Column);
    prefix += ": ";
  }
  return prefix + Message;
}
