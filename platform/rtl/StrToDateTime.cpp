/*
 * Reads dates and times from text with a scanner that moves one position forward through it. Date
 * and Time each consume their part from that position, and AtEnd then confirms that only blanks
 * remain. The Try functions create a scanner for each attempt and set the caller's value only once
 * the whole text is accepted. The other functions wrap them and turn a failure into an exception
 * or a default.
 */
#include "platform/rtl/StrToDateTime.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Keeps a view of the text and a reference to the settings, so both must outlive the scanner. A
// failed read does not move the position back.
class TScanner {
 public:
  TScanner(std::string_view s, const TFormatSettings& fs) : FText(s), FSettings(fs) {}

  bool AtEnd() {
    SkipBlanks();
    return FPos >= FText.size();
  }

  bool Date(TDateTime& value) {
    Word n[3] = {};
    int digits[3] = {};
    int count = 0;
    while (count < 3) {
      // A missing separator ends the date: with '.', "5.3 10:00" stops after two numbers and
      // leaves "10:00" for Time. Once a separator is consumed a number must follow, so "5.3."
      // fails.
      if (count > 0 && !Char(FSettings.DateSeparator)) break;
      if (!Number(n[count], digits[count])) return false;
      ++count;
    }
    if (count < 2) return false;
    Word y = 0, m = 0, d = 0;
    int yearDigits = 0;
    Word thisYear, thisMonth, thisDay;
    DecodeDate(::Date(), thisYear, thisMonth, thisDay);
    const char order = Order();
    // Without a year, only a day-first order puts the day first; a year-first order reads month,
    // then day. Setting yearDigits to 4 keeps the current year out of the century adjustment
    // below.
    if (count == 2) {
      y = thisYear;
      yearDigits = 4;
      if (order == 'D') d = n[0], m = n[1];
      else m = n[0], d = n[1];
    } else if (order == 'D') {
      d = n[0], m = n[1], y = n[2], yearDigits = digits[2];
    } else if (order == 'Y') {
      y = n[0], m = n[1], d = n[2], yearDigits = digits[0];
    } else {
      m = n[0], d = n[1], y = n[2], yearDigits = digits[2];
    }
    // The digits typed decide, not the value alone: "24" is moved to a century, while "0024" stays
    // the year 24.
    if (yearDigits <= 2 && y <= 99) {
      const int window = FSettings.TwoDigitYearCenturyWindow;
      if (window > 0) {
        // With the year 2024 and a window of 50, center is 1974. "80" becomes 1980 and stays; "30"
        // becomes 1930, lies before center and moves on to 2030. The result falls within the
        // hundred years that start at center.
        const int center = thisYear - window;
        y = static_cast<Word>(y + center / 100 * 100);
        if (y < center) y += 100;
      } else {
        // Without a window the year goes into the current century.
        y = static_cast<Word>(y + thisYear / 100 * 100);
      }
    }
    return TryEncodeDate(y, m, d, value);
  }

  bool Time(TDateTime& value) {
    int ampm = AmPm();
    Word h = 0, n = 0, s = 0, z = 0;
    int digits;
    if (!Number(h, digits)) return false;
    if (Char(FSettings.TimeSeparator)) {
      if (!Number(n, digits)) return false;
      if (Char(FSettings.TimeSeparator)) {
        if (!Number(s, digits)) return false;
        // The digits after the decimal separator are a whole number of milliseconds, so ".5" means
        // 5.
        if (Char(FSettings.DecimalSeparator) && !Number(z, digits)) return false;
      }
    }
    if (ampm == 0) ampm = AmPm();
    if (ampm != 0) {
      // With a marker the hour must be 1 to 12. 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes
      // 13.
      if (h == 0 || h > 12) return false;
      if (ampm == 1 && h == 12) h = 0;
      else if (ampm == 2 && h < 12) h += 12;
    }
    return TryEncodeTime(h, n, s, z, value);
  }

 private:
  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
  }

  bool Char(char c) {
    SkipBlanks();
    if (FPos < FText.size() && FText[FPos] == c) {
      ++FPos;
      return true;
    }
    return false;
  }

  bool Number(Word& value, int& digits) {
    SkipBlanks();
    Integer v = 0;
    digits = 0;
    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') {
      v = v * 10 + (FText[FPos++] - '0');
      // Tested after every digit, so v never passes 655359 and cannot overflow however long the
      // digits run.
      if (v > 0xFFFF) return false;
      ++digits;
    }
    value = static_cast<Word>(v);
    return digits > 0;
  }

  // 1 = AM, 2 = PM, 0 = neither; the settings' texts, or AM/PM, in any case.
  int AmPm() {
    SkipBlanks();
    const std::string_view rest = FText.substr(FPos);
    const std::string_view am[] = {FSettings.TimeAMString, "AM"};
    const std::string_view pm[] = {FSettings.TimePMString, "PM"};
    for (int k = 0; k < 2; ++k) {
      for (int which = 1; which <= 2; ++which) {
        std::string_view word = which == 1 ? am[k] : pm[k];
        // An empty settings text is skipped, since it would match at any position.
        if (!word.empty() && rest.size() >= word.size() && AnsiSameText(rest.substr(0, word.size()), word)) {
          FPos += word.size();
          return which;
        }
      }
    }
    return 0;
  }

  // 'D', 'M' or 'Y': the field the short date format names first.
  char Order() const {
    for (char c : FSettings.ShortDateFormat) {
      char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      if (u == 'D' || u == 'M' || u == 'Y') return u;
    }
    // A format that names no field is read month first.
    return 'M';
  }

  std::string_view FText;
  const TFormatSettings& FSettings;
  std::size_t FPos = 0;
};

[[noreturn]] void Invalid(const char* what, std::string_view s) {
  throw EConvertError("'" + AnsiString(s) + "' is not a valid " + what);
}

}  // namespace

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  TScanner scan(s, fs);
  TDateTime d;
  if (!scan.Date(d) || !scan.AtEnd()) return false;
  value = d;
  return true;
}

bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  TScanner scan(s, fs);
  TDateTime t;
  if (!scan.Time(t) || !scan.AtEnd()) return false;
  value = t;
  return true;
}

bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  TScanner scan(s, fs);
  TDateTime d, t = 0;
  if (scan.Date(d) && (scan.AtEnd() || (scan.Time(t) && scan.AtEnd()))) {
    // Before day 0 the time is subtracted: date -1 with 06:00 gives -1.25.
    value = d < 0 ? d - t : d + t;
    return true;
  }
  // Starts again from the beginning with a new scanner, so that "10:30", which fails as a date
  // when the separator is '.', is read as a time alone.
  return TryStrToTime(s, value, fs);
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDate(s, v, fs)) Invalid("date", s);
  return v;
}

TDateTime StrToTime(std::string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToTime(s, v, fs)) Invalid("time", s);
  return v;
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDateTime(s, v, fs)) Invalid("date and time", s);
  return v;
}

TDateTime StrToDateDef(std::string_view s, TDateTime def, const TFormatSettings& fs) {
  TDateTime v;
  return TryStrToDate(s, v, fs) ? v : def;
}
