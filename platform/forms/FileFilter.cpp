/*
 * Parses a dialog's file-type filter string into description and pattern pairs, and tests file
 * names against those patterns. ParseFileFilter cuts the text at '|' and then each pattern list at
 * ';', both through Split. The matching functions hold no state and work on single characters,
 * ignoring case.
 */
#include "platform/forms/FileFilter.h"

#include "platform/rtl/StrUtils.h"

namespace {
// The result has at least one part, and empty parts are kept, so "a||b" gives three;
// ParseFileFilter relies on this to keep descriptions and patterns paired.
std::vector<AnsiString> Split(const AnsiString& S, char Delimiter) {
  std::vector<AnsiString> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = S.find(Delimiter, start);
    parts.push_back(S.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
    if (end == AnsiString::npos) return parts;
    start = end + 1;
  }
}
}  // namespace

std::vector<TFileFilterItem> ParseFileFilter(const AnsiString& Filter) {
  std::vector<TFileFilterItem> items;
  if (Filter.empty()) return items;
  const std::vector<AnsiString> parts = Split(Filter, '|');
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFileFilterItem item;
    item.Description = parts[i];
    for (const AnsiString& p : Split(parts[i + 1], ';')) {
      AnsiString pattern = Trim(p);
      if (!pattern.empty()) item.Patterns.push_back(std::move(pattern));
    }
    items.push_back(std::move(item));
  }
  return items;
}

bool MatchesFileMask(const AnsiString& Name, const AnsiString& Mask) {
  // Without this case "*.*" would demand a dot and miss a name such as README.
  if (Mask == "*.*" || Mask == "*") return true;
  // Greedy match with one backtrack point: the last '*' seen.
  std::size_t n = 0, m = 0, starMask = AnsiString::npos, starName = 0;
  while (n < Name.size()) {
    if (m < Mask.size() && Mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < Mask.size() && (Mask[m] == '?' || AnsiUpperChar(Mask[m]) == AnsiUpperChar(Name[n]))) {
      ++m;
      ++n;
    } else if (starMask != AnsiString::npos) {
      // The last '*' takes in one more character and the rest of the mask is retried: "aab"
      // against "*ab" fails at the second 'a', restarts from there and matches.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < Mask.size() && Mask[m] == '*') ++m;
  return m == Mask.size();
}

bool MatchesAnyFileMask(const AnsiString& Name, const std::vector<AnsiString>& Patterns) {
  if (Patterns.empty()) return true;
  for (const AnsiString& p : Patterns)
    if (MatchesFileMask(Name, p)) return true;
  return false;
}

bool HasFileMaskChars(const AnsiString& Text) { return Text.find_first_of("*?") != AnsiString::npos; }
