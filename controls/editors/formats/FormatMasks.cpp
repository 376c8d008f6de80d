/*
 * Turns parsed format items into the strings the editors work with: regular-expression masks,
 * fixed-position masks and display formats. The three functions that take the item list walk it
 * once, in order, and append a piece for each item according to its kind; milliseconds add nothing
 * in any of them. Locale names and separators for the expressions come from the process format
 * settings and are quoted or escaped to match literally. CurrencyDisplayFormat and DateEditFormat
 * need no items and work from the settings or the format text directly.
 */
#include "controls/editors/formats/FormatMasks.h"

#include <algorithm>
#include <cctype>

namespace {

AnsiString SeparatorExpr(char ASeparator) {
  // A zero separator gives no expression, so the neighbouring parts follow each other directly.
  if (ASeparator == 0) return "";
  if (ASeparator == ' ') return "' '";
  return AnsiString("\\") + ASeparator;
}

AnsiString UpperAscii(AnsiString S) {
  for (char& c : S) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return S;
}

AnsiString LowerAscii(AnsiString S) {
  for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

// A month may be typed as a number, with or without a leading zero, or as a name; the long names
// are used only for exactly "MMMM".
AnsiString MonthExpr(const TuiDateTimeFormatItem& AItem, const TFormatSettings& fs) {
  const auto& names = AItem.Data == "MMMM" ? fs.LongMonthNames : fs.ShortMonthNames;
  AnsiString expr = "((0?[1-9]|1[012])|(";
  for (std::size_t i = 0; i < names.size(); ++i) expr += (i > 0 ? "|" : "") + QuoteRegExprText(names[i]);
  return expr + "))";
}

AnsiString TimeSuffixExpr(const TuiDateTimeFormatItem& AItem, const TFormatSettings& fs) {
  const AnsiString upper = UpperAscii(AItem.Data);
  if (upper == "A/P") return "(A|P)?";
  if (upper == "AM/PM") return "(AM|PM)?";
  const AnsiString& am = fs.TimeAMString;
  const AnsiString& pm = fs.TimePMString;
  // Without either string there is nothing to offer, and with just one the alternation is left
  // out, so no empty branch arises.
  if (am.empty() && pm.empty()) return "";
  AnsiString both = !am.empty() && !pm.empty() ? QuoteRegExprText(am) + "|" + QuoteRegExprText(pm)
                                               : QuoteRegExprText(am.empty() ? pm : am);
  return "(" + both + ")?";
}

}  // namespace

AnsiString QuoteRegExprText(const AnsiString& AText) {
  AnsiString result;
  bool open = false;
  for (char c : AText) {
    // An apostrophe cannot stand inside a quoted run, so the run is closed, the apostrophe
    // escaped, and the next character opens a new run: o'clock becomes 'o'\''clock'.
    if (c == '\'') {
      if (open) result += '\'';
      open = false;
      result += "\\'";
      continue;
    }
    if (!open) result += '\'';
    open = true;
    result += c;
  }
  if (open) result += '\'';
  return result;
}

AnsiString RegExprMaskFromInfo(const TuiDateTimeFormatInfo& AInfo, TuiMaskVariant AVariant) {
  const TFormatSettings& fs = FormatSettings();
  // Any variant but Time yields the date part alone, so a date-time expression takes two calls
  // joined by the caller; text items are added in either case.
  const bool time = AVariant == TuiMaskVariant::Time;
  AnsiString expr;
  for (const auto& item : AInfo.Items) {
    switch (item.Kind) {
      case dtiText: expr += QuoteRegExprText(item.Data); break;
      case dtiYear: if (!time) expr += item.Data == "YY" ? "\\d\\d" : "\\d\\d\\d\\d"; break;
      case dtiMonth: if (!time) expr += MonthExpr(item, fs); break;
      // The first branch takes 1 to 9, 01 to 09, 11 to 19 and 21 to 29, the second 10, 20 and 30;
      // 0 and 00 do not match.
      case dtiDay: if (!time) expr += "([012]?[1-9]|[123]0|31)"; break;
      case dtiDateSeparator: if (!time) expr += SeparatorExpr(fs.DateSeparator); break;
      // The parser puts the clock length before the hour letters, so "12H" selects 1 to 12 and
      // "24HH" selects 0 to 23.
      case dtiHour: if (time) expr += item.Data.rfind("12", 0) == 0 ? "(0?[1-9]|1[012])" : "([01]?\\d|2[0-3])"; break;
      case dtiMinute: case dtiSecond: if (time) expr += "[0-5]?\\d"; break;
      case dtiTimeSuffix: if (time) expr += TimeSuffixExpr(item, fs); break;
      case dtiTimeSeparator: if (time) expr += SeparatorExpr(fs.TimeSeparator); break;
      default: break;
    }
  }
  return expr;
}

AnsiString StandardMaskFromInfo(const TuiDateTimeFormatInfo& AInfo, TuiMaskVariant AVariant) {
  if (AInfo.Items.empty()) return "";
  const TFormatSettings& fs = FormatSettings();
  const bool time = AVariant == TuiMaskVariant::Time;
  AnsiString mask = time ? "" : "!";
  for (const auto& item : AInfo.Items) {
    switch (item.Kind) {
      case dtiText:
        // Each character is escaped by itself, so that a letter of the text is not read as a mask
        // code.
        for (char c : item.Data) mask += AnsiString("\\") + c;
        break;
      case dtiYear: mask += item.Data == "YY" ? "99" : "9999"; break;
      case dtiMonth: case dtiDay: mask += item.Data.size() > 2 ? "lll" : "99"; break;
      case dtiHour: case dtiMinute: case dtiSecond: mask += time ? "00" : "99"; break;
      case dtiTimeSuffix: {
        // The AMPM form has no width of its own and gets as many places as the longer of the two
        // locale strings.
        const AnsiString upper = UpperAscii(item.Data);
        if (upper == "A/P") mask += "c";
        else if (upper == "AM/PM") mask += "cc";
        else mask += AnsiString(std::max(fs.TimeAMString.size(), fs.TimePMString.size()), 'c');
        break;
      }
      case dtiDateSeparator: mask += "/"; break;
      case dtiTimeSeparator: mask += ":"; break;
      default: break;
    }
  }
  // As an example, the items of "M/d/yyyy" give "!99/99/9999;1; " for the Date variant.
  return mask + (time ? ";1;0" : ";1; ");
}

AnsiString DisplayFormatFromInfo(const TuiDateTimeFormatInfo& AInfo) {
  AnsiString format;
  for (const auto& item : AInfo.Items) {
    switch (item.Kind) {
      case dtiText: format += "'" + item.Data + "'"; break;
      case dtiYear: format += LowerAscii(item.Data); break;
      // One-letter items are widened to two, in step with the two places the mask gives them:
      // "M/d/yyyy" becomes "mm/dd/yyyy". Full names shrink to the three-letter form.
      case dtiMonth: format += item.Data.size() > 2 ? "mmm" : "mm"; break;
      case dtiDay: format += item.Data.size() > 2 ? "ddd" : "dd"; break;
      case dtiHour: format += "hh"; break;
      case dtiMinute: format += "nn"; break;
      case dtiSecond: format += "ss"; break;
      case dtiTimeSuffix: format += LowerAscii(item.Data); break;
      case dtiDateSeparator: format += "/"; break;
      case dtiTimeSeparator: format += ":"; break;
      default: break;
    }
  }
  return format;
}

AnsiString CurrencyDisplayFormat(const TFormatSettings& fs) {
  // With two decimals N is ",0.00".
  const AnsiString N = ",0." + AnsiString(fs.CurrencyDecimals, '0');
  AnsiString C;
  // A comma or point of the currency text is quoted so that it is not taken for a number mark:
  // "kr." becomes "kr'.'".
  for (char c : fs.CurrencyString) C += c == ',' || c == '.' ? AnsiString("'") + c + "'" : AnsiString(1, c);
  static const char* const kPositive[] = {"CN", "NC", "C N", "N C"};
  static const char* const kNegative[] = {"(CN)",  "-CN",  "C-N",  "CN-",  "(NC)", "-NC",   "N-C",   "NC-",
                                          "-N C",  "-C N", "N C-", "C N-", "C -N", "N- C", "(C N)", "(N C)"};
  auto expand = [&](const char* APattern) {
    AnsiString r;
    for (const char* p = APattern; *p; ++p) r += *p == 'C' ? C : *p == 'N' ? N : AnsiString(1, *p);
    return r;
  };
  // The bounds tests keep an unknown setting from reading past the tables; its section is then
  // empty. With "$", two decimals, CurrencyFormat 0 and NegCurrFormat 1 the result is
  // "$,0.00;-$,0.00".
  const AnsiString positive = fs.CurrencyFormat < 4 ? expand(kPositive[fs.CurrencyFormat]) : AnsiString();
  const AnsiString negative = fs.NegCurrFormat < 16 ? expand(kNegative[fs.NegCurrFormat]) : AnsiString();
  return positive + ";" + negative;
}

AnsiString DateEditFormat(const AnsiString& F) {
  AnsiString result;
  for (std::size_t i = 0; i < F.size(); ++i) {
    const char c = F[i];
    result += c;
    if (c != 'd' && c != 'M') continue;
    // The neighbours are looked up in F and not in the growing result, so only a lone letter is
    // doubled: "d/M/yyyy" becomes "dd/MM/yyyy", while "ddd" and "MMM" stay as they are.
    const bool before = i > 0 && F[i - 1] == c, after = i + 1 < F.size() && F[i + 1] == c;
    if (!before && !after) result += c;
  }
  return result;
}
