/*
 * Looks up the engine's messages by number, calling EnsureEditorsResources before each read, and
 * formats a value into those that take one.
 */
#include "controls/editors/regexpr/RegExprTexts.h"

#include "controls/editors/EditorResources.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "platform/rtl/Format.h"

AnsiString RegExprText(Integer AIdent) {
  EnsureEditorsResources();
  return uiResourceText(AIdent);
}

AnsiString RegExprText(Integer AIdent, const AnsiString& AValue) {
  return Format(RegExprText(AIdent), {AValue});
}
