/*
 * Builds the number, currency and date settings from the C library's locale data and holds the
 * process-wide copy. Each build starts from the defaults of the struct; three readers, for
 * numeric, monetary and time data, then overwrite what their locale supplies in usable form. Date
 * and time patterns take an extra step from strftime notation to the picture letters of
 * FormatDateTime, with the separator pulled out. The shared copy is created on first use, handed
 * out by reference and replaced in place, while the guard class saves it and puts it back.
 */
#include "platform/rtl/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "platform/rtl/CodePage.h"

namespace {

// The locale's text (in its own code set) as CP1251.
AnsiString LocaleText(const char* s, bool utf8) {
  if (!s) return {};
  return utf8 ? Utf8ToAnsi(s) : AnsiString(s);
}

// One separator character; spaces of any width become the no-break space, as desktop locales
// write them. Returns `fallback` when the locale gives none or one the code page cannot hold.
char SeparatorChar(const char* s, bool utf8, char fallback) {
  if (!s || !*s) return fallback;
  if (std::strcmp(s, "\xE2\x80\xAF") == 0 || std::strcmp(s, "\xE2\x80\x89") == 0) return '\xA0';
  AnsiString a = LocaleText(s, utf8);
  if (a.size() != 1 || a[0] == '?') return fallback;
  return a[0];
}

// Translates field by field and reports the first usable sign as the separator, which still stands
// unchanged in the result: "%d.%m.%Y" gives "dd.mm.yyyy" and '.'. The separator stays 0 when there
// is none.
AnsiString ConvertPattern(std::string_view pattern, char& separator) {
  AnsiString r;
  separator = 0;
  const char* p = pattern.data();
  const char* end = p + pattern.size();
  for (; p < end; ++p) {
    if (*p != '%') {
      // A literal letter would read as a field: quote it. Only a sign separates fields.
      const bool letter = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z');
      // Bytes from 0x80 up belong to multi-byte characters in UTF-8 and cannot serve as a
      // one-character separator.
      if (!separator && !letter && *p != ' ' && static_cast<unsigned char>(*p) < 0x80) separator = *p;
      if (letter) r += '"';
      r += *p;
      if (letter) r += '"';
      continue;
    }
    char c = ++p < end ? *p : '\0';
    if ((c == 'E' || c == 'O' || c == '-') && p + 1 < end) c = *++p;
    switch (c) {
      case 'd': r += "dd"; break;
      case 'e': r += "d"; break;
      case 'm': r += "mm"; break;
      case 'b': case 'h': r += "mmm"; break;
      case 'B': r += "mmmm"; break;
      case 'y': r += "yy"; break;
      case 'Y': r += "yyyy"; break;
      case 'a': r += "ddd"; break;
      case 'A': r += "dddd"; break;
      case 'H': r += "hh"; break;
      case 'k': r += "h"; break;
      // The same letters as %H; the AMPM written for %p is what makes FormatDateTime use the
      // 12-hour clock.
      case 'I': r += "hh"; break;
      case 'l': r += "h"; break;
      case 'M': r += "nn"; break;
      case 'S': r += "ss"; break;
      case 'p': case 'P': r += "AMPM"; break;
      case 'R': r += "hh:nn"; if (!separator) separator = ':'; break;
      case 'T': r += "hh:nn:ss"; if (!separator) separator = ':'; break;
      case 'D': r += "mm/dd/yy"; if (!separator) separator = '/'; break;
      case 'F': r += "yyyy-mm-dd"; if (!separator) separator = '-'; break;
      case '%': r += '%'; break;
      case '\0': return r;
      // A field with no counterpart is dropped. A pattern of such fields alone, like "%r", ends up
      // empty, and ReadTime then keeps its defaults.
      default: break;
    }
  }
  return r;
}


const char* EnvLocale(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "C";
}

bool IsPlainLocale(const char* name) {
  return !name || !*name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
         std::strncmp(name, "C.", 2) == 0;
}

void ReadNumeric(TFormatSettings& fs, locale_t loc) {
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
  fs.DecimalSeparator = SeparatorChar(nl_langinfo_l(RADIXCHAR, loc), utf8, '.');
  fs.ThousandSeparator = SeparatorChar(nl_langinfo_l(THOUSEP, loc), utf8, ',');
  // A locale with a decimal comma and no thousands separator gets the fallback ',' for the latter;
  // the clash turns it into a no-break space, so the two differ.
  if (fs.ThousandSeparator == fs.DecimalSeparator) fs.ThousandSeparator = fs.DecimalSeparator == ',' ? '\xA0' : ',';
  fs.ListSeparator = fs.DecimalSeparator == ',' ? ';' : ',';
}

void ReadMonetary(TFormatSettings& fs, locale_t loc) {
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
  // localeconv reads the calling thread's current locale, so `loc` is installed briefly. The
  // needed values are copied out before the previous locale returns, as the library's structure
  // may be overwritten later.
  locale_t previous = uselocale(loc);
  const lconv* lc = localeconv();
  AnsiString symbol = LocaleText(lc->currency_symbol, utf8);
  const bool before = lc->p_cs_precedes == 1;
  const bool space = lc->p_sep_by_space == 1;
  const char frac = lc->frac_digits;
  uselocale(previous);
  if (!symbol.empty()) {
    fs.CurrencyString = symbol;
    fs.CurrencyFormat = static_cast<Byte>(before ? (space ? 2 : 0) : (space ? 3 : 1));
    fs.NegCurrFormat = static_cast<Byte>(before ? (space ? 9 : 1) : (space ? 8 : 5));
  }
  // A locale without this value gives CHAR_MAX, which fails the range test and leaves the default.
  if (frac >= 0 && frac <= 4) fs.CurrencyDecimals = static_cast<Byte>(frac);
}

// The C library names a reference day (a date written as the number yyyymmdd) and the first
// weekday counted from it, 1 being that day.
void ReadFirstDayOfWeek(TFormatSettings& fs, locale_t loc) {
  const auto first = static_cast<int>(*nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, loc));
  // This item is a number carried in the pointer itself and must not be dereferenced.
  const auto day = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, loc)));
  const int y = static_cast<int>(day / 10000), m = static_cast<int>(day / 100 % 100), d = static_cast<int>(day % 100);
  if (first < 1 || first > 7 || y < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return;
  // Day of the week of the reference day, 0 Monday (Zeller's congruence shifted).
  const int mm = m < 3 ? m + 12 : m, yy = m < 3 ? y - 1 : y;
  // January and February count as months 13 and 14 of the year before. A Sunday gives zeller 1 and
  // monday0 6; with `first` 2 the result is (6 + 2 - 1) % 7 = 0, Monday.
  const int zeller = (d + 13 * (mm + 1) / 5 + yy % 100 + yy % 100 / 4 + yy / 100 / 4 + 5 * (yy / 100)) % 7;  // 0 Saturday
  const int monday0 = (zeller + 5) % 7;
  fs.FirstDayOfWeek = static_cast<Byte>((monday0 + first - 1) % 7);
}

void ReadTime(TFormatSettings& fs, locale_t loc) {
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
  for (int i = 0; i < 12; ++i) {
    fs.ShortMonthNames[i] = LocaleText(nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), loc), utf8);
    fs.LongMonthNames[i] = LocaleText(nl_langinfo_l(static_cast<nl_item>(MON_1 + i), loc), utf8);
  }
  for (int i = 0; i < 7; ++i) {
    fs.ShortDayNames[i] = LocaleText(nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), loc), utf8);
    fs.LongDayNames[i] = LocaleText(nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), loc), utf8);
  }
  ReadFirstDayOfWeek(fs, loc);
  AnsiString am = LocaleText(nl_langinfo_l(AM_STR, loc), utf8);
  AnsiString pm = LocaleText(nl_langinfo_l(PM_STR, loc), utf8);
  if (!am.empty() && !pm.empty()) {
    fs.TimeAMString = am;
    fs.TimePMString = pm;
  }

  char dateSep = 0;
  AnsiString date = LocaleText(FormatFromStrftime(nl_langinfo_l(D_FMT, loc), '/', dateSep).c_str(), utf8);
  if (!date.empty() && dateSep) {
    fs.DateSeparator = dateSep;
    fs.ShortDateFormat = date;
    const bool dayFirst = date.find('d') < date.find('m');
    fs.LongDateFormat = dayFirst ? "d mmmm yyyy" : "dddd, mmmm d, yyyy";
  }

  char timeSep = 0;
  AnsiString time = LocaleText(FormatFromStrftime(nl_langinfo_l(T_FMT, loc), ':', timeSep).c_str(), utf8);
  if (!time.empty() && timeSep) {
    fs.TimeSeparator = timeSep;
    fs.LongTimeFormat = time;
    // FormatFromStrftime has already turned the separator into ':', so this finds the seconds
    // whatever sign the locale uses: "hh:nn:ss" shortens to "hh:nn".
    std::size_t sec = fs.LongTimeFormat.find(":ss");
    fs.ShortTimeFormat = fs.LongTimeFormat;
    if (sec != AnsiString::npos) fs.ShortTimeFormat.erase(sec, 3);
  }
}

// The locale object belongs to this function and is freed after `read`, so readers must copy any
// text they keep. A plain locale, or one that cannot be opened, leaves `fs` as it was.
template <typename Reader>
void ReadCategory(TFormatSettings& fs, int mask, const char* name, Reader read) {
  if (IsPlainLocale(name)) return;
  locale_t loc = newlocale(mask, name, static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return;
  read(fs, loc);
  freelocale(loc);
}

TFormatSettings& Global() {
  static TFormatSettings settings = GetLocaleFormatSettings("");
  return settings;
}

}  // namespace

AnsiString FormatFromStrftime(std::string_view pattern, char symbol, char& separator) {
  AnsiString r = ConvertPattern(pattern, separator);
  // Within a FormatDateTime pattern the separator is written as '/' or ':' (outside quotes).
  bool quoted = false;
  for (char& c : r) {
    if (c == '"') quoted = !quoted;
    else if (!quoted && separator && c == separator) c = symbol;
  }
  return r;
}

TFormatSettings GetLocaleFormatSettings(const char* localeName) {
  TFormatSettings fs;
  const bool fromEnv = !localeName || !*localeName;
  // LC_CTYPE comes from the same locale, so that CODESET describes the encoding of the texts read.
  ReadCategory(fs, LC_NUMERIC_MASK | LC_CTYPE_MASK, fromEnv ? EnvLocale("LC_NUMERIC") : localeName, ReadNumeric);
  ReadCategory(fs, LC_MONETARY_MASK | LC_CTYPE_MASK, fromEnv ? EnvLocale("LC_MONETARY") : localeName, ReadMonetary);
  ReadCategory(fs, LC_TIME_MASK | LC_CTYPE_MASK, fromEnv ? EnvLocale("LC_TIME") : localeName, ReadTime);
  return fs;
}

const TFormatSettings& FormatSettings() { return Global(); }

void SetFormatSettings(const TFormatSettings& settings) {
  // Assigns into the existing object, so references already handed out stay valid and see the new
  // values.
  Global() = settings;
}

// FSaved is copied before the body replaces the settings. Nested guards have to end in reverse
// order for the first values to come back.
TFormatSettingsGuard::TFormatSettingsGuard(const TFormatSettings& settings) : FSaved(FormatSettings()) {
  SetFormatSettings(settings);
}

TFormatSettingsGuard::~TFormatSettingsGuard() { SetFormatSettings(FSaved); }
