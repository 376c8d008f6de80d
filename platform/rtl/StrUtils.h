#pragma once
// String routines over 8-bit text. UpperCase/LowerCase/CompareStr/CompareText/SameText change only
// ASCII letters, as the runtime's plain routines do; the Ansi* forms know code page 1251 (Cyrillic,
// Ё/ё and the other letters of the code page). Positions are 1-based, as the system's formulas use.
#include <string_view>

#include "platform/rtl/Set.h"
#include "platform/rtl/Types.h"

AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
// Byte-wise: difference of the first differing bytes (as unsigned), else of the lengths.
Integer CompareStr(std::string_view a, std::string_view b);
// As CompareStr after folding ASCII letters to upper case.
Integer CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
// Alphabetical order of the Russian locale: punctuation, digits, Latin, then Cyrillic (Ё after Е).
// AnsiCompareStr puts a lower-case letter before its capital when the texts differ only in case.
Integer AnsiCompareStr(std::string_view a, std::string_view b);
Integer AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
bool AnsiSameStr(std::string_view a, std::string_view b);

// 1-based position of sub in s, 0 when absent (or sub empty).
Integer Pos(std::string_view sub, std::string_view s);
inline Integer AnsiPos(std::string_view sub, std::string_view s) { return Pos(sub, s); }
// Search from 1-based offset; 0 when offset is out of 1..Length(s).
Integer PosEx(std::string_view sub, std::string_view s, Integer offset = 1);
// Substring from 1-based index, clamped to the text as the runtime does.
AnsiString Copy(std::string_view s, Integer index, Integer count);
void Delete(AnsiString& s, Integer index, Integer count);
// Inserts source before 1-based index (clamped: below 1 prepends, beyond the end appends).
void Insert(std::string_view source, AnsiString& s, Integer index);

// Trimming removes every character <= ' ' (control characters included).
AnsiString Trim(std::string_view s);
AnsiString TrimLeft(std::string_view s);
AnsiString TrimRight(std::string_view s);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = Set<TReplaceFlag>;
AnsiString StringReplace(std::string_view s, std::string_view oldPattern,
                         std::string_view newPattern, TReplaceFlags flags);

AnsiString StringOfChar(char c, Integer count);
// 'it''s' style quoting and its inverse; AnsiDequotedStr returns s unchanged when it does not
// start with the quote.
AnsiString QuotedStr(std::string_view s);
AnsiString AnsiQuotedStr(std::string_view s, char quote);
AnsiString AnsiDequotedStr(std::string_view s, char quote);
