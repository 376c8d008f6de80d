#pragma once
// String routines over 8-bit text. UpperCase/LowerCase/CompareText/SameText change only ASCII
// letters, as the runtime's plain routines do; the Ansi* forms know code page 1251.
#include "platform/rtl/Types.h"

AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
