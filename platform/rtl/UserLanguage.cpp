/*
 * Chooses the message language: an override held in a plain global wins, otherwise the first
 * non-empty locale variable decides.
 */
#include "platform/rtl/UserLanguage.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
std::optional<TUserLanguage> Override;
}

namespace {
// Name starts with the two-letter language code Code (lower case), followed by its end or a separator.
bool IsLanguage(const char* Name, const char* Code) {
  // The && chain stops at the terminator, so a shorter name is never read past its end.
  return Name && std::tolower(static_cast<unsigned char>(Name[0])) == Code[0] &&
         std::tolower(static_cast<unsigned char>(Name[1])) == Code[1] &&
         (Name[2] == '\0' || Name[2] == '_' || Name[2] == '.' || Name[2] == '@' || Name[2] == '-');
}
}  // namespace

TUserLanguage LanguageOfLocaleName(const char* Name) {
  if (IsLanguage(Name, "ru")) return TUserLanguage::Russian;
  if (IsLanguage(Name, "de")) return TUserLanguage::German;
  return TUserLanguage::English;
}

TUserLanguage UserLanguage() {
  if (Override) return *Override;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // An empty variable counts as unset; a non-empty one ends the search, even "C".
    if (v && *v) return LanguageOfLocaleName(v);
  }
  return TUserLanguage::English;
}

// The old value is saved before the body replaces it, so nested guards unwind correctly.
TUserLanguageGuard::TUserLanguageGuard(TUserLanguage Language) : FPrevious(Override) { Override = Language; }

TUserLanguageGuard::~TUserLanguageGuard() { Override = FPrevious; }
