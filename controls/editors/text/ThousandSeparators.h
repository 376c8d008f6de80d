#pragma once
// Thousands separators laid into and read out of number texts, with the locale's separators.
#include "platform/rtl/FormatSettings.h"

// S with its separators laid out again: blanks around it and an exponent part kept as they are.
void InsertThousandSeparators(AnsiString& S, const TFormatSettings& fs = FormatSettings());
AnsiString RemoveThousandSeparators(const AnsiString& S, const TFormatSettings& fs = FormatSettings());
// Not empty and a float once the separators are gone.
bool IsFloatText(const AnsiString& S, const TFormatSettings& fs = FormatSettings());
