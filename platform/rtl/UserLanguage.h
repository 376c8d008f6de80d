#pragma once
// The language of the user's messages, for the texts of the standard dialogs: Russian when the
// locale's messages category names Russian, English otherwise. Tests fix it for a scope.
#include <optional>

enum class TUserLanguage { English, Russian };

// LC_ALL, then LC_MESSAGES, then LANG; a name starting with "ru" is Russian.
TUserLanguage UserLanguage();
inline bool UserLanguageIsRussian() { return UserLanguage() == TUserLanguage::Russian; }
// The language a locale name stands for ("ru_RU.UTF-8" -> Russian; "", "C", "en_US" -> English).
TUserLanguage LanguageOfLocaleName(const char* Name);

// Overrides the user's language for its lifetime (tests).
class TUserLanguageGuard {
 public:
  explicit TUserLanguageGuard(TUserLanguage Language);
  ~TUserLanguageGuard();
  TUserLanguageGuard(const TUserLanguageGuard&) = delete;
  TUserLanguageGuard& operator=(const TUserLanguageGuard&) = delete;

 private:
  std::optional<TUserLanguage> FPrevious;
};
