/*
 * Works on 8-bit text in two families: the plain routines fold ASCII letters by arithmetic, while
 * the Ansi ones look bytes up in code page 1251 tables built on first use. AnsiCompareText
 * compares by the weights in those tables, and AnsiCompareStr adds a decision by case when it
 * finds a tie. The searching and editing routines take signed 1-based positions and check or clamp
 * them before turning them into 0-based offsets.
 */
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <array>

#include "platform/rtl/CodePage.h"

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case pairs of CP1251, derived from the Unicode characters of the bytes.
char16_t WideUpper(char16_t w) {
  if (w >= u'a' && w <= u'z') return w - 0x20;
  if (w >= 0x0430 && w <= 0x044F) return w - 0x20;
  // These letters lie 0x50 above their capitals, not 0x20: ё, 0x0451, becomes Ё, 0x0401. The pair
  // ґ/Ґ follows neither rule and is handled by itself.
  if (w >= 0x0450 && w <= 0x045F) return w - 0x50;
  if (w == 0x0491) return 0x0490;
  return w;
}

// All three tables are indexed by the byte as an unsigned value; a plain char can be negative and
// must be cast first.
struct CaseTables {
  std::array<unsigned char, 256> upper{}, lower{};
  // Primary (case-blind) collation weight of each byte.
  std::array<int, 256> weight{};
};

const CaseTables& StrUtilsTables() {
  static const CaseTables t = [] {
    CaseTables r;
    std::array<char16_t, 256> wide{};
    for (int b = 0; b < 256; ++b) {
      // Each byte starts as its own upper and lower form, so digits, symbols and letters without a
      // pair map to themselves.
      r.upper[b] = r.lower[b] = static_cast<unsigned char>(b);
      wide[b] = CodePageCharToWide(static_cast<unsigned char>(b), TCodePage::cp1251);
    }
    for (int b = 0; b < 256; ++b) {
      char16_t up = WideUpper(wide[b]);
      if (up == wide[b]) continue;
      // Finds the byte that holds the capital and links the two both ways. For byte 0xE0 (а) it
      // finds 0xC0 (А), so upper[0xE0] is 0xC0 and lower[0xC0] is 0xE0.
      for (int u = 0; u < 256; ++u)
        if (wide[u] == up) {
          r.upper[b] = static_cast<unsigned char>(u);
          r.lower[u] = static_cast<unsigned char>(b);
        }
    }
    // Alphabet of the capitals the code page holds, in Russian-locale order.
    static constexpr char16_t kCyrillic[] = u"АБВГҐДЂЃЕЁЄЖЗЅИІЇЙЈКЛЉМНЊОПРСТЋЌУЎФХЦЧЏШЩЪЫЬЭЮЯ";
    for (int b = 0; b < 256; ++b) {
      // The weight is taken from the capital, which gives both cases of a letter the same one. The
      // groups start at 0x100, 0x200 and 0x300, above any byte value, so they cannot mix: 'a' and
      // 'A' get 0x200, Е gets 0x308 and Ё 0x309.
      unsigned char u = r.upper[b];
      char16_t w = wide[u];
      int weight = b;  // punctuation and symbols keep byte order, ahead of digits and letters
      if (w >= u'0' && w <= u'9') {
        weight = 0x100 + (w - u'0');
      } else if (w >= u'A' && w <= u'Z') {
        weight = 0x200 + (w - u'A');
      } else {
        for (int k = 0; kCyrillic[k]; ++k)
          if (kCyrillic[k] == w) weight = 0x300 + k;
      }
      r.weight[b] = weight;
    }
    return r;
  }();
  return t;
}

bool IsLowerLetter(unsigned char c) { return StrUtilsTables().upper[c] != c; }

}  // namespace

AnsiString UpperCase(const AnsiString& s) {
  AnsiString r = s;
  for (char& c : r) c = AsciiUpper(c);
  return r;
}

AnsiString LowerCase(const AnsiString& s) {
  AnsiString r = s;
  for (char& c : r) c = AsciiLower(c);
  return r;
}

Integer CompareStr(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  // Bytes are compared as unsigned, so Cyrillic letters, which are above 0x7F, come after ASCII
  // even where char is signed.
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return Integer(static_cast<unsigned char>(a[i])) - static_cast<unsigned char>(b[i]);
  return static_cast<Integer>(a.size()) - static_cast<Integer>(b.size());
}

Integer CompareText(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Folding up rather than down fixes the place of the characters between 'Z' and 'a': '_'
    // (0x5F) comes after 'a', which is compared as 0x41.
    auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return Integer(ca) - cb;
  }
  return static_cast<Integer>(a.size()) - static_cast<Integer>(b.size());
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

char AnsiUpperChar(char c) { return static_cast<char>(StrUtilsTables().upper[static_cast<unsigned char>(c)]); }
char AnsiLowerChar(char c) { return static_cast<char>(StrUtilsTables().lower[static_cast<unsigned char>(c)]); }

AnsiString AnsiUpperCase(const AnsiString& s) {
  AnsiString r = s;
  for (char& c : r) c = AnsiUpperChar(c);
  return r;
}

AnsiString AnsiLowerCase(const AnsiString& s) {
  AnsiString r = s;
  for (char& c : r) c = AnsiLowerChar(c);
  return r;
}

Integer AnsiCompareText(std::string_view a, std::string_view b) {
  const auto& w = StrUtilsTables().weight;
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int wa = w[static_cast<unsigned char>(a[i])], wb = w[static_cast<unsigned char>(b[i])];
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  // When one text begins with the other, the shorter comes first.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Integer AnsiCompareStr(std::string_view a, std::string_view b) {
  // A tie means the lengths are equal too, so the loop below can index b by the length of a.
  if (Integer r = AnsiCompareText(a, b)) return r;
  // Same letters: the first case difference decides, lower case first.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      bool la = IsLowerLetter(static_cast<unsigned char>(a[i]));
      bool lb = IsLowerLetter(static_cast<unsigned char>(b[i]));
      if (la != lb) return la ? -1 : 1;
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
  return 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }
bool AnsiSameStr(std::string_view a, std::string_view b) { return a == b; }

Integer Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

Integer PosEx(std::string_view sub, std::string_view s, Integer offset) {
  // An offset past the end counts as not found, so an empty s gives 0 as well.
  if (sub.empty() || offset < 1 || offset > static_cast<Integer>(s.size())) return 0;
  std::size_t p = s.find(sub, static_cast<std::size_t>(offset - 1));
  return p == std::string_view::npos ? 0 : static_cast<Integer>(p + 1);
}

AnsiString Copy(std::string_view s, Integer index, Integer count) {
  const auto len = static_cast<Int64>(s.size());
  // An index below 1 starts at the first character without shortening count.
  Int64 from = index < 1 ? 1 : index;
  if (count <= 0 || from > len) return {};
  // Compared with what is left instead of adding from and count, so a very large count simply
  // means "to the end". Copy("abcdef", 5, 10) takes min(10, 2) characters and gives "ef".
  Int64 n = std::min<Int64>(count, len - from + 1);
  return AnsiString(s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(n)));
}

void Delete(AnsiString& s, Integer index, Integer count) {
  const auto len = static_cast<Int64>(s.size());
  // Unlike Copy, an index below 1 is not clamped: nothing is deleted.
  if (index < 1 || index > len || count <= 0) return;
  Int64 n = std::min<Int64>(count, len - index + 1);
  s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(n));
}

void Insert(std::string_view source, AnsiString& s, Integer index) {
  const auto len = static_cast<Int64>(s.size());
  // len + 1 is the place after the last character: for "abc" an index of 9 becomes 4, which is
  // offset 3, and the source is appended.
  Int64 at = index < 1 ? 1 : std::min<Int64>(index, len + 1);
  s.insert(static_cast<std::size_t>(at - 1), source);
}

AnsiString Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

AnsiString TrimLeft(std::string_view s) {
  // The comparison is made on unsigned values; as negative chars, Cyrillic letters would count as
  // below a space and be trimmed.
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return AnsiString(s.substr(i));
}

AnsiString TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return AnsiString(s.substr(0, n));
}

AnsiString StringReplace(std::string_view s, std::string_view oldPattern,
                         std::string_view newPattern, TReplaceFlags flags) {
  // An empty pattern would be found again at the same place and the replace-all loop would never
  // end.
  if (oldPattern.empty()) return AnsiString(s);
  const bool ignoreCase = flags.Contains(rfIgnoreCase);
  // Folding works byte for byte, so offsets found in hay hold in s too. The result is copied from
  // s, which keeps the case of the text around the matches.
  const AnsiString hay = ignoreCase ? AnsiUpperCase(AnsiString(s)) : AnsiString(s);
  const AnsiString needle = ignoreCase ? AnsiUpperCase(AnsiString(oldPattern)) : AnsiString(oldPattern);
  AnsiString r;
  std::size_t from = 0;
  while (true) {
    std::size_t p = hay.find(needle, from);
    if (p == AnsiString::npos) break;
    r.append(s.substr(from, p - from));
    r.append(newPattern);
    // The search goes on after the match and never sees the inserted text: replacing all "aa" by
    // "b" in "aaa" gives "ba".
    from = p + needle.size();
    if (!flags.Contains(rfReplaceAll)) break;
  }
  r.append(s.substr(from));
  return r;
}

AnsiString StringOfChar(char c, Integer count) {
  // A negative count must not reach the cast, which would make it a huge length.
  return count > 0 ? AnsiString(static_cast<std::size_t>(count), c) : AnsiString();
}

AnsiString QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

AnsiString AnsiQuotedStr(std::string_view s, char quote) {
  AnsiString r(1, quote);
  for (char c : s) {
    r += c;
    if (c == quote) r += quote;
  }
  r += quote;
  return r;
}

AnsiString AnsiDequotedStr(std::string_view s, char quote) {
  if (s.empty() || s[0] != quote) return AnsiString(s);
  AnsiString r;
  std::size_t i = 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      // Two quotes in a row stand for one: 'a''b'c gives a'b, and the c after the closing quote is
      // dropped.
      if (i + 1 < s.size() && s[i + 1] == quote) {
        r += quote;
        i += 2;
        continue;
      }
      return r;  // closing quote; anything after it is dropped
    }
    r += s[i++];
  }
  return AnsiString(s);  // never closed: not a quoted text
}
