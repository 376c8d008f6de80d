#pragma once
// A text in the letter case an editor's CharCase asks for (ecNormal leaves it as it is).
#include "platform/forms/Edit.h"
#include "platform/rtl/StrUtils.h"

inline AnsiString InEditCharCase(const AnsiString& AText, TEditCharCase ACharCase) {
  if (ACharCase == ecUpperCase) return AnsiUpperCase(AText);
  if (ACharCase == ecLowerCase) return AnsiLowerCase(AText);
  return AText;
}
