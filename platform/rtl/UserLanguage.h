#pragma once
// The language of the user's messages: Russian or German when the locale's messages category names
// it, English otherwise. The standard dialogs speak Russian or English; the image library's word
// table also has German. Tests fix it for a scope.
#include <optional>

enum class TUserLanguage { English, Russian, German };

// LC_ALL, then LC_MESSAGES, then LANG; a name starting with "ru" is Russian, "de" German.
TUserLanguage UserLanguage();
inline bool UserLanguageIsRussian() { return UserLanguage() == TUserLanguage::Russian; }
// The language a locale name stands for ("ru_RU.UTF-8" -> Russian, "de_AT" -> German; "", "C",
// "en_US" -> English).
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
