// The main window as built from its description, and the edge cases of its commands.
#include "MainWindowFixture.h"

#include "platform/rtl/CodePage.h"

TEST_F(MainWindowTest, BuiltFromItsDescription) {
  EXPECT_EQ(Form->Caption(), Utf8ToAnsi("ВЕЛТ: Вирельность"));
  Render("MainEmpty");
}
