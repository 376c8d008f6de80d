// A form's size constraints hold while the operator drags its frame: the dragged edge stops where
// the form would become smaller or larger than it allows.
#include "FormsTestSupport.h"

using FormConstraintsTest = FormsTest;

TEST_F(FormConstraintsTest, FrameDragStopsAtTheConstraints) {
  auto* form = new TForm(Application);
  form->Constraints()->SetMinWidth(600);
  form->Constraints()->SetMinHeight(450);
  form->Constraints()->SetMaxWidth(800);
  form->Constraints()->SetMaxHeight(650);
  form->SetBounds(100, 100, 700, 580);
  form->Show();
  Application->ProcessMessages();
  auto drag = [&](int FromX, int FromY, int ToX, int ToY) {
    Host().MouseDown(FromX, FromY);
    Host().MoveMouse((FromX + ToX) / 2, (FromY + ToY) / 2);
    Host().MoveMouse(ToX, ToY);
    Host().MouseUp(ToX, ToY);
    Application->ProcessMessages();
  };
  struct TCase {
    const char* What;
    int FromX, FromY, ToX, ToY;
    int Left, Top, Width, Height;
  };
  // Each drag starts from the form as the one before left it.
  const TCase cases[] = {
      {"bottom-right corner far inwards", 799, 679, 150, 130, 100, 100, 600, 450},
      {"bottom-right corner far outwards", 699, 549, 1200, 1000, 100, 100, 800, 650},
      {"top-left corner far inwards", 100, 100, 850, 700, 300, 300, 600, 450},
      {"left edge far outwards", 300, 400, 0, 400, 100, 300, 800, 450},
  };
  for (const TCase& c : cases) {
    drag(c.FromX, c.FromY, c.ToX, c.ToY);
    EXPECT_EQ(form->GetLeft(), c.Left) << c.What;
    EXPECT_EQ(form->GetTop(), c.Top) << c.What;
    EXPECT_EQ(form->GetWidth(), c.Width) << c.What;
    EXPECT_EQ(form->GetHeight(), c.Height) << c.What;
    RECT r;
    GetWindowRect(form->Handle(), &r);
    EXPECT_EQ(r.right - r.left, c.Width) << c.What;
    EXPECT_EQ(r.bottom - r.top, c.Height) << c.What;
  }
  delete form;
}
