#include "FormsTestSupport.h"
#include "platform/forms/Panel.h"
#include "platform/ui/WinStyles.h"

using FormEmbeddedTest = FormsTest;

// A form placed inside a panel is a child window there: showing it activates nothing, so the
// window that held the activation keeps it, and the form's pixels show inside the panel.
TEST_F(FormEmbeddedTest, AFormWithAParentIsAChildWindow) {
  TForm* main = new TForm(Application);
  main->SetBorderStyle(bsNone);
  main->SetBounds(10, 10, 300, 200);
  main->Show();
  main->SetFocus();
  Application->ProcessMessages();
  ASSERT_EQ(Screen->ActiveForm(), main);
  auto* panel = new TPanel(main);
  panel->SetParent(main);
  panel->SetBounds(20, 20, 200, 120);
  TForm* inner = new TForm(Application);
  inner->SetBorderStyle(bsNone);
  inner->SetColor(clRed);
  inner->SetParent(panel);
  inner->SetBounds(10, 10, 60, 40);
  inner->Show();
  Application->ProcessMessages();
  const LONG style = GetWindowLong(inner->Handle(), GWL_STYLE);
  EXPECT_NE(style & WS_CHILD, 0);
  EXPECT_EQ(style & WS_POPUP, 0);
  EXPECT_EQ(GetParent(inner->Handle()), panel->Handle());
  EXPECT_EQ(Screen->ActiveForm(), main) << "showing an embedded form activates nothing";
  EXPECT_EQ(TestHost().ScreenPixel(10 + 20 + 10 + 5, 10 + 20 + 10 + 5), RGB(255, 0, 0));
  delete inner;
  delete main;
}
