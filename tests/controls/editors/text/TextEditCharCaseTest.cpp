// The text editor's CharCase converts what the user types and pastes, Cyrillic letters of code
// page 1251 too, and the value it keeps.
#include <gtest/gtest.h>

#include "platform/forms/Clipbrd.h"
#include "text/TextEditFixture.h"

namespace {

TEST_F(TextEditTest, CharCaseConvertsTypedAndPastedText) {
  struct TCase {
    TEditCharCase CharCase;
    const char* Expected;
  };
  // Typed "Grain " and "\xB8\xE6" ("ёж"), then "Зерно" pasted between them.
  const TCase cases[] = {
      {ecUpperCase, "GRAIN \xC7\xC5\xD0\xCD\xCE\xA8\xC6"},
      {ecLowerCase, "grain \xE7\xE5\xF0\xED\xEE\xB8\xE6"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    Props()->SetCharCase(c.CharCase);
    FocusEdit();
    Type("Grain \xA8\xE6");
    Press(VK_LEFT);
    Press(VK_LEFT);
    Clipboard()->SetAsText("\xC7\xE5\xF0\xED\xEE");
    Host().KeyDown(VK_CONTROL);
    Host().PressKey('V');
    Host().KeyUp(VK_CONTROL);
    Host().ProcessMessages();
    EXPECT_EQ(Inner()->GetText(), c.Expected);
    Focus(Before);
    Variant value;
    Edit->GetEditValue(value);
    EXPECT_EQ(VarToStr(value), c.Expected);
    Edit->ChangeEditValue(Variant(AnsiString()));
  }
}

}  // namespace
