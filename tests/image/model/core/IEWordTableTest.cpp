// The dialogs' word table: rows by language, the English fallback, the user's locale for msSystem.
#include <gtest/gtest.h>

#include "image/model/core/IEWordTable.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/UserLanguage.h"

namespace {

// The word table outlives a test, and IESetMsg changes it, so it is refilled both before and after
// each one.
class IEWordTable : public ::testing::Test {
 protected:
  void SetUp() override { IEInitMsgTable(); }
  void TearDown() override { IEInitMsgTable(); }
};

TEST_F(IEWordTable, RowsAndTheEnglishFallback) {
  EXPECT_EQ(IEMsg(4, msGerman), "Abbrechen");
  EXPECT_EQ(IEMsg(4, msUser), "Cancel");
  // The literal is split because a hex escape takes in all hex digits that follow, and the "e"
  // would become part of it.
  EXPECT_EQ(IEMsg(43, msGerman), "Originalgr\xF6\xDF" "e");  // code page 1252
  EXPECT_EQ(IEMsg(120, msRussian), "Применить"_cp1251);
  EXPECT_EQ(IEMsg(99, msRussian), "Fit to page");
  EXPECT_EQ(IEMsg(138, msGerman), "Channels");
  // Every word of the three rows is there.
  for (Byte i = 0; i <= 138; ++i)
    for (TMsgLanguage lang : {msEnglish, msGerman, msRussian}) EXPECT_FALSE(IEMsg(i, lang).empty()) << int(i);
  // Replaces one word of the user row; word 1 keeps its English text.
  IESetMsg(msUser, 0, "Aper\xE7u");
  EXPECT_EQ(IEMsg(0, msUser), "Aper\xE7u");
  EXPECT_EQ(IEMsg(1, msUser), "Original");
  EXPECT_EQ(IEMsg(200, msEnglish), "");
}

TEST_F(IEWordTable, SystemRowFollowsTheUserLocale) {
  struct Case {
    TUserLanguage Language;
    AnsiString Word5;
  };
  for (const Case& c : {Case{TUserLanguage::Russian, "Блокировать"_cp1251},
                        Case{TUserLanguage::German, "Automatische Vorschau"},
                        Case{TUserLanguage::English, "Lock preview"}}) {
    // The table is not refilled after the switch, so msSystem has to follow the locale at the time
    // of the call.
    TUserLanguageGuard language(c.Language);
    EXPECT_EQ(IEMsg(5, msSystem), c.Word5);
  }
}

}  // namespace
