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

namespace {

// A completion from the lookup texts and a value set by the program show in the editor's case, as
// typed text does, and the value the user leaves behind is in that case.
TEST_F(TextEditTest, CharCaseConvertsCompletionsAndValues) {
  Props()->GetLookupItems()->Add("Apple");
  Props()->GetLookupItems()->Add("\xE5\xEB\xFC");  // «ель»
  for (TEditCharCase charCase : {ecUpperCase, ecLowerCase}) {
    const bool upper = charCase == ecUpperCase;
    SCOPED_TRACE(upper ? "upper" : "lower");
    Props()->SetCharCase(charCase);
    FocusEdit();
    Type("a");
    EXPECT_EQ(Inner()->GetText(), upper ? "APPLE" : "apple");
    EXPECT_EQ(Selected(), upper ? "PPLE" : "pple");
    EXPECT_EQ(Edit->ItemIndex(), 0);
    Focus(Before);
    Variant value;
    Edit->GetEditValue(value);
    EXPECT_EQ(VarToStr(value), upper ? "APPLE" : "apple");
    Edit->ChangeEditValue(Variant(AnsiString("\xC5\xEB\xFC")));  // «Ель»
    EXPECT_EQ(Inner()->GetText(), upper ? "\xC5\xCB\xDC" : "\xE5\xEB\xFC");
    Edit->ChangeEditValue(Variant(AnsiString()));
  }
}

}  // namespace
