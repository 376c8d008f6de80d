#pragma once
// The smart date words (today, yesterday, weekday names, ordinals, bom, eom, now) as the library's
// resource strings, and the extension of a date pattern that accepts one of them followed by an
// optional signed number of up to four digits.
#include <array>

#include "platform/rtl/Types.h"

enum : Integer { sDateWordFirst = 65130 };  // "today" ... "now": 20 consecutive resource strings
inline constexpr int DateWordCount = 20;

// The words as last loaded, in their order ("today" first, "now" last); empty until loaded.
const std::array<AnsiString, DateWordCount>& DateWords();
// AExpr becomes "(AExpr)|(words)((\+|-)\d(\d(\d\d?)?)?)?", "now" only with AWithNow; an empty
// AExpr leaves the words alone.
void ExtendWithDateWords(AnsiString& AExpr, bool AWithNow);
// The formats unit's shut-down: the words are released.
void ReleaseDateWords();
