#include "platform/rtl/UserLanguage.h"

#include <cstdlib>
#include <cstring>

namespace {
std::optional<TUserLanguage> Override;
}

TUserLanguage LanguageOfLocaleName(const char* Name) {
  if (Name && (Name[0] == 'r' || Name[0] == 'R') && (Name[1] == 'u' || Name[1] == 'U') &&
      (Name[2] == '\0' || Name[2] == '_' || Name[2] == '.' || Name[2] == '@' || Name[2] == '-'))
    return TUserLanguage::Russian;
  return TUserLanguage::English;
}

TUserLanguage UserLanguage() {
  if (Override) return *Override;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageOfLocaleName(v);
  }
  return TUserLanguage::English;
}

TUserLanguageGuard::TUserLanguageGuard(TUserLanguage Language) : FPrevious(Override) { Override = Language; }

TUserLanguageGuard::~TUserLanguageGuard() { Override = FPrevious; }
