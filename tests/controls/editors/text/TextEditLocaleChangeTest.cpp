// A locale change reaching a text editor: the system announces it to the format controller's
// window, the settings are read again from the user's locale and the editor shows its value
// in the new form at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TextEditFixture.h"
#include "controls/editors/formats/FormatController.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/WinMessages.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

// The user's numbers switched to a decimal comma: a locale holding only that, made with localedef
// (none need be installed), named by LC_NUMERIC while the object lives.
class TUserDecimalComma {
 public:
  TUserDecimalComma() {
    Save("LOCPATH", FPath);
    Save("LC_ALL", FAll);
    Save("LC_NUMERIC", FNumeric);
    const std::string source = FDir / "comma";
    Sh("printf 'LC_NUMERIC\\ndecimal_point \"<U002C>\"\\nthousands_sep \"<U0020>\"\\ngrouping 3;3\\n"
       "END LC_NUMERIC\\n' > '" + source + "'");
    // localedef warns about the categories left out and exits with 1 all the same.
    ShStatus("localedef -c -i '" + source + "' -f UTF-8 '" + (FDir / "comma.UTF-8") + "' > /dev/null 2>&1");
    ::setenv("LOCPATH", FDir.Path().c_str(), 1);
    ::unsetenv("LC_ALL");
    ::setenv("LC_NUMERIC", "comma.UTF-8", 1);
  }
  ~TUserDecimalComma() {
    Restore("LOCPATH", FPath);
    Restore("LC_ALL", FAll);
    Restore("LC_NUMERIC", FNumeric);
  }

 private:
  struct TSaved {
    bool Had = false;
    std::string Value;
  };
  static void Save(const char* AName, TSaved& ASaved) {
    const char* v = std::getenv(AName);
    ASaved.Had = v != nullptr;
    ASaved.Value = v ? v : "";
  }
  static void Restore(const char* AName, const TSaved& ASaved) {
    if (ASaved.Had) ::setenv(AName, ASaved.Value.c_str(), 1);
    else ::unsetenv(AName);
  }
  TScratchDir FDir;
  TSaved FPath, FAll, FNumeric;
};

using TextEditLocaleChangeTest = TextEditTest;

TEST_F(TextEditLocaleChangeTest, TheAnnouncedLocaleReachesTheShownValue) {
  RequireTools({"localedef"});
  TFormatSettingsGuard guard(FormatSettings());
  TFormatSettings point = FormatSettings();
  point.DecimalSeparator = '.';
  SetFormatSettings(point);
  Edit->ChangeEditValue(Variant(2.75));
  EXPECT_EQ(Inner()->GetText(), "2.75");
  FocusEdit();
  EXPECT_EQ(Inner()->GetText(), "2.75");
  {
    TUserDecimalComma comma;
    const HWND window = uiFormatController()->NotifyWindow();
    ASSERT_NE(window, nullptr) << "the editor listens to the format controller";
    // Another section changed: nothing is read again.
    SendMessage(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("windows"));
    Host().ProcessMessages();
    EXPECT_EQ(Inner()->GetText(), "2.75");
    SendMessage(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    Host().ProcessMessages();
    ASSERT_EQ(FormatSettings().DecimalSeparator, ',') << "the settings come from the user's locale";
  }
  EXPECT_EQ(Inner()->GetText(), "2,75") << "the focused editor";
  Focus(Before);
  EXPECT_EQ(Inner()->GetText(), "2,75") << "and after the focus went";
  Edit->ChangeEditValue(Variant(0.5));
  EXPECT_EQ(Inner()->GetText(), "0,5");
  DoneFormatsUnit();
}

}  // namespace
