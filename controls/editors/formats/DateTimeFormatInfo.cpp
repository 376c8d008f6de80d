/*
 * Breaks a date or time format string into an ordered list of typed items. GetDateTimeFormatInfo
 * empties the result, runs a TFormatParser on it once and empties it again on failure, so a caller
 * does not see a partial list. ParseText does the scanning and re-enters itself through Nested for
 * letters that stand for one of the locale's own formats; all levels append to the same list.
 * Parse then settles what is known only at the end: the 12 or 24 hour mark, and whether a time
 * suffix may stay.
 */
#include "controls/editors/formats/DateTimeFormatInfo.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/rtl/FormatSettings.h"

namespace {

class TFormatParser {
 public:
  explicit TFormatParser(TuiDateTimeFormatInfo& AInfo) : FInfo(AInfo) {}

  bool Parse(const AnsiString& AFormat) {
    if (!ParseText(AFormat.empty() ? AnsiString("C") : AFormat, 0)) return false;
    // This waits for the end of the scan because the suffix may follow the hour: "h:mm AM/PM"
    // gives the hour data "12H", "hh:mm" gives "24HH".
    for (auto& item : FInfo.Items)
      if (item.Kind == dtiHour) item.Data = (FHour12 ? "12" : "24") + item.Data;
    if (!FInfo.KindsPresent[dtiHour] && FInfo.KindsPresent[dtiTimeSuffix]) {
      std::erase_if(FInfo.Items, [](const TuiDateTimeFormatItem& i) { return i.Kind == dtiTimeSuffix; });
      FInfo.KindsPresent[dtiTimeSuffix] = false;
    }
    return true;
  }

 private:
  // Neighbouring characters arrive one at a time and are merged into a single text item.
  void AddText(const AnsiString& AText) {
    if (!FInfo.Items.empty() && FInfo.Items.back().Kind == dtiText) FInfo.Items.back().Data += AText;
    else FInfo.Items.push_back({dtiText, AText});
    FInfo.KindsPresent[dtiText] = true;
  }
  // Items other than text and separators count once.
  bool AddItem(Byte AKind, const AnsiString& AData) {
    if (AKind != dtiDateSeparator && AKind != dtiTimeSeparator && FInfo.KindsPresent[AKind]) return false;
    FInfo.Items.push_back({AKind, AData});
    FInfo.KindsPresent[AKind] = true;
    return true;
  }
  // Formats inside formats go two levels deep; deeper ones add nothing.
  bool Nested(const AnsiString& AFormat, int ALevel) { return ALevel >= 2 || ParseText(AFormat, ALevel + 1); }

  static bool StartsWithNoCase(const AnsiString& S, std::size_t AAt, const char* APrefix) {
    for (std::size_t k = 0; APrefix[k]; ++k)
      if (AAt + k >= S.size() || std::toupper(static_cast<unsigned char>(S[AAt + k])) != APrefix[k]) return false;
    return true;
  }

  bool ParseText(const AnsiString& F, int ALevel) {
    const TFormatSettings& fs = FormatSettings();
    bool ampmSeen = false, hourHere = false;
    char lastLetter = 0;
    std::size_t i = 0;
    while (i < F.size()) {
      const char c = F[i];
      const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (c == '"' || c == '\'') {
        std::size_t end = F.find(c, i + 1);
        // An unclosed quote takes the rest of the format as text.
        if (end == AnsiString::npos) end = F.size();
        if (end > i + 1) AddText(F.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      if (c == '/') {
        AddItem(dtiDateSeparator, "");
        ++i;
        continue;
      }
      if (c == ':') {
        AddItem(dtiTimeSeparator, "");
        ++i;
        continue;
      }
      // Four letters are tested before three, or "aaaa" would give a short day name and a stray
      // text letter.
      if (u == 'A') {
        if (StartsWithNoCase(F, i, "AM/PM") || StartsWithNoCase(F, i, "A/P")) {
          const std::size_t n = StartsWithNoCase(F, i, "AM/PM") ? 5 : 3;
          AddItem(dtiTimeSuffix, F.substr(i, n));
          ampmSeen = true;
          i += n;
        } else if (StartsWithNoCase(F, i, "AMPM")) {
          AddItem(dtiTimeSuffix, "AMPM");
          ampmSeen = true;
          i += 4;
        } else if (StartsWithNoCase(F, i, "AAAA")) {
          AddItem(dtiDay, "DDDD");
          i += 4;
        } else if (StartsWithNoCase(F, i, "AAA")) {
          AddItem(dtiDay, "DDD");
          i += 3;
        } else {
          AddText(AnsiString(1, c));
          ++i;
        }
        lastLetter = 'A';
        continue;
      }
      // strchr also finds the terminating zero of its string, hence the separate test for a zero
      // character.
      if (!std::strchr("CDEYGHMNSTZ", u) || u == 0) {
        AddText(AnsiString(1, c));
        ++i;
        continue;
      }
      std::size_t n = 1;
      while (i + n < F.size() && std::toupper(static_cast<unsigned char>(F[i + n])) == u) ++n;
      i += n;
      // M means minutes when the last letter seen was H: separators and plain text leave
      // lastLetter alone, so the "mm" of "hh:mm" is minutes while that of "dd/mm" is the month.
      const char letter = u == 'M' && lastLetter == 'H' ? 'N' : u;
      lastLetter = u;
      switch (letter) {
        case 'C':
          // A locale format may itself contain C, D or T, so it goes through Nested, whose depth
          // limit stops endless recursion.
          if (!Nested(fs.ShortDateFormat, ALevel)) return false;
          AddText(" ");
          if (!Nested(fs.LongTimeFormat, ALevel)) return false;
          break;
        case 'D':
          // One to four letters are a day item as written, five stand for the short date format
          // and six or more for the long one.
          if (n <= 4) AddItem(dtiDay, AnsiString(n, 'D'));
          else if (!Nested(n == 5 ? fs.ShortDateFormat : fs.LongDateFormat, ALevel)) return false;
          break;
        case 'E': case 'Y': AddItem(dtiYear, n > 2 ? "YYYY" : "YY"); break;
        case 'G': return false;
        case 'H':
          if (AddItem(dtiHour, AnsiString(std::min<std::size_t>(n, 2), 'H'))) hourHere = true;
          break;
        case 'M': AddItem(dtiMonth, AnsiString(std::min<std::size_t>(n, 4), 'M')); break;
        case 'N': AddItem(dtiMinute, AnsiString(std::min<std::size_t>(n, 2), 'N')); break;
        case 'S': AddItem(dtiSecond, AnsiString(std::min<std::size_t>(n, 2), 'S')); break;
        case 'T':
          if (!Nested(n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, ALevel)) return false;
          break;
        case 'Z': AddItem(dtiMSec, AnsiString(std::min<std::size_t>(n, 3), 'Z')); break;
      }
    }
    // Both flags belong to this call, so a suffix makes the clock a 12-hour one only when the hour
    // was added by the same format string.
    if (hourHere && ampmSeen) FHour12 = true;
    return true;
  }

  TuiDateTimeFormatInfo& FInfo;
  bool FHour12 = false;
};

}  // namespace

bool GetDateTimeFormatInfo(const AnsiString& AFormat, TuiDateTimeFormatInfo& AInfo) {
  AInfo = TuiDateTimeFormatInfo{};
  if (TFormatParser(AInfo).Parse(AFormat)) return true;
  AInfo = TuiDateTimeFormatInfo{};
  return false;
}
