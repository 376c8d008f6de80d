/*
 * Checks how a locale name is mapped to a user language and how a guard overrides that language
 * for a scope.
 */
#include "platform/rtl/UserLanguage.h"

#include <gtest/gtest.h>

TEST(UserLanguage, LocaleNames) {
  struct Case {
    const char* Name;
    TUserLanguage Expected;
  };
  const Case cases[] = {
      {"ru_RU.UTF-8", TUserLanguage::Russian}, {"ru_RU.CP1251", TUserLanguage::Russian},
      {"ru", TUserLanguage::Russian},          {"ru_UA", TUserLanguage::Russian},
      {"en_US.UTF-8", TUserLanguage::English}, {"C", TUserLanguage::English},
      {"", TUserLanguage::English},            {nullptr, TUserLanguage::English},
      {"run", TUserLanguage::English},         {"RU_ru", TUserLanguage::Russian},
      {"de_DE.UTF-8", TUserLanguage::German},  {"de", TUserLanguage::German},
      {"dev", TUserLanguage::English},         {"fr_FR", TUserLanguage::English},
  };
  // Only the whole part before "_" or "." decides, in either case: "ru_UA" is Russian, but "run"
  // and "dev" are not taken for "ru" and "de". Other names, empty and null give English.
  for (const Case& c : cases)
    EXPECT_EQ(LanguageOfLocaleName(c.Name), c.Expected) << (c.Name ? c.Name : "(null)");
}

TEST(UserLanguage, GuardOverridesAndRestores) {
  // Depends on the machine, so it is remembered, not assumed.
  const TUserLanguage before = UserLanguage();
  {
    TUserLanguageGuard russian(TUserLanguage::Russian);
    EXPECT_TRUE(UserLanguageIsRussian());
    {
      TUserLanguageGuard english(TUserLanguage::English);
      EXPECT_FALSE(UserLanguageIsRussian());
    }
    EXPECT_TRUE(UserLanguageIsRussian());
  }
  EXPECT_EQ(UserLanguage(), before);
}
