/*
 * Decodes a date-time once into its fields, then walks a picture and appends each field, separator
 * or literal to one output string. Letters are grouped into runs, and the length of a run picks
 * the form of the field. Some fields stand for a whole format from the settings, which is walked
 * by the same code one level deeper. Two meanings depend on context: an M after an H is minutes,
 * and an hour turns to the 12-hour clock when an am/pm mark follows. The three short functions at
 * the end take the same path with fixed pictures.
 */
#include "platform/rtl/FormatDateTime.h"

#include "platform/rtl/DateTime.h"

namespace {

// Folds the ASCII letters of `s` alone, so `what` has to be upper case. `at` must not lie beyond
// the end of `s`, or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view what) {
  if (s.size() - at < what.size()) return false;
  for (std::size_t k = 0; k < what.size(); ++k) {
    char c = s[at + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != what[k]) return false;
  }
  return true;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

class TDateFormatter {
 public:
  TDateFormatter(TDateTime dt, const TFormatSettings& fs) : FSettings(fs) {
    DecodeDate(dt, FYear, FMonth, FDay);
    DecodeTime(dt, FHour, FMin, FSec, FMSec);
    FDayOfWeek = DayOfWeek(dt);
  }

  void Append(std::string_view f, int level) {
    // Local to each call, so an H in the outer picture does not turn an M in a nested settings
    // format into minutes. Separators and quoted text leave it alone: in "h:mm" the M still
    // follows the H.
    char lastToken = ' ';
    std::size_t i = 0;
    while (i < f.size()) {
      const char starter = f[i];
      std::size_t count = 1;
      char token = Upper(starter);
      if (token >= 'A' && token <= 'Z') {
        if (token == 'M' && lastToken == 'H') token = 'N';
        lastToken = token;
      }
      switch (token) {
        case '"':
        case '\'': {
          std::size_t end = f.find(starter, i + 1);
          if (end == std::string_view::npos) end = f.size();
          FOut.append(f.substr(i + 1, end - i - 1));
          i = end + 1;
          continue;
        }
        case 'A':
          i += AmPm(f, i);
          continue;
        case '/':
          FOut += FSettings.DateSeparator;
          break;
        case ':':
          FOut += FSettings.TimeSeparator;
          break;
        default:
          // The run is matched by exact case, so "dD" counts as two one-letter fields.
          if (token >= 'A' && token <= 'Z') {
            while (i + count < f.size() && f[i + count] == starter) ++count;
            Field(token, count, f, i + count, level);
            i += count;
            continue;
          }
          FOut += starter;
      }
      ++i;
    }
  }

  const AnsiString& Result() const { return FOut; }

 private:
  void Number(int value, int digits) {
    AnsiString s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
    FOut += s;
  }

  void Nested(const AnsiString& format, int level) {
    // Settings formats may themselves contain c, t or ddddd; the limit of two nested levels ends
    // such a cycle, and a deeper one adds nothing.
    if (level < 2) Append(format, level + 1);
  }

  // An hour is on the 12-hour clock when an am/pm specifier follows before the next hour.
  bool TwelveHour(std::string_view f, std::size_t from) const {
    char quote = 0;
    for (std::size_t i = from; i < f.size(); ++i) {
      char c = f[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == 'a' || c == 'A') {
        // The first unquoted A or H decides: "h:nn ampm" is 12-hour, and an A that starts none of
        // the three marks means 24-hour.
        return StartsWithNoCase(f, i, "AM/PM") || StartsWithNoCase(f, i, "A/P") || StartsWithNoCase(f, i, "AMPM");
      } else if (c == 'h' || c == 'H') {
        return false;
      }
    }
    return false;
  }

  std::size_t AmPm(std::string_view f, std::size_t i) {
    const bool pm = FHour >= 12;
    if (StartsWithNoCase(f, i, "AM/PM")) {
      // The letters come from the picture itself, so at 15:00 "am/pm" gives "pm" and "AM/PM" gives
      // "PM".
      FOut.append(f.substr(pm ? i + 3 : i, 2));
      return 5;
    }
    if (StartsWithNoCase(f, i, "A/P")) {
      FOut += f[pm ? i + 2 : i];
      return 3;
    }
    if (StartsWithNoCase(f, i, "AMPM")) {
      FOut += pm ? FSettings.TimePMString : FSettings.TimeAMString;
      return 4;
    }
    FOut += f[i];
    return 1;
  }

  void Field(char token, std::size_t count, std::string_view f, std::size_t next, int level) {
    switch (token) {
      case 'C':
        Nested(FSettings.ShortDateFormat, level);
        if (FHour || FMin || FSec) {
          FOut += ' ';
          Nested(FSettings.LongTimeFormat, level);
        }
        break;
      case 'Y':
        if (count <= 2) Number(FYear % 100, 2);
        else Number(FYear, 4);
        break;
      case 'M':
        // The names are indexed from 0, the month from 1; a month of 0 writes no name.
        if (count <= 2) Number(FMonth, static_cast<int>(count));
        else if (FMonth >= 1) FOut += count == 3 ? FSettings.ShortMonthNames[FMonth - 1] : FSettings.LongMonthNames[FMonth - 1];
        break;
      case 'D':
        if (count <= 2) Number(FDay, static_cast<int>(count));
        else if (count == 3) FOut += FSettings.ShortDayNames[FDayOfWeek - 1];
        else if (count == 4) FOut += FSettings.LongDayNames[FDayOfWeek - 1];
        else if (count == 5) Nested(FSettings.ShortDateFormat, level);
        else Nested(FSettings.LongDateFormat, level);
        break;
      case 'H': {
        int h = FHour;
        if (TwelveHour(f, next)) {
          // Hours 0 and 12 both become 12, and 15 becomes 3.
          h %= 12;
          if (h == 0) h = 12;
        }
        Number(h, count >= 2 ? 2 : 1);
        break;
      }
      case 'N':
        Number(FMin, count >= 2 ? 2 : 1);
        break;
      case 'S':
        Number(FSec, count >= 2 ? 2 : 1);
        break;
      case 'Z':
        Number(FMSec, count >= 3 ? 3 : 1);
        break;
      case 'T':
        Nested(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, level);
        break;
      default:
        // A letter with no meaning is written back as typed; f[next - 1] is the last one of its
        // run.
        FOut.append(count, f[next - 1]);
    }
  }

  const TFormatSettings& FSettings;
  Word FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMin = 0, FSec = 0, FMSec = 0, FDayOfWeek = 1;
  AnsiString FOut;
};

}  // namespace

AnsiString FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs) {
  TDateFormatter f(dt, fs);
  f.Append(format.empty() ? std::string_view("c") : format, 0);
  return f.Result();
}

AnsiString DateToStr(TDateTime date, const TFormatSettings& fs) { return FormatDateTime("ddddd", date, fs); }
AnsiString TimeToStr(TDateTime time, const TFormatSettings& fs) { return FormatDateTime("tt", time, fs); }
AnsiString DateTimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime("c", dt, fs); }
