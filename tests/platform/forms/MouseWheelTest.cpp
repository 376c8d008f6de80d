// The wheel scrolls a focused list box or memo (the control's own window procedure handles it).
#include <string>

#include "FormsTestSupport.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Panel.h"

namespace {

using MouseWheelTest = FormsTest;

TEST_F(MouseWheelTest, ListBoxAndMemoScroll) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, 400, 200);
  auto* list = new TListBox(form);
  list->SetBounds(10, 10, 150, 100);
  list->SetParent(form);
  auto* memo = new TMemo(form);
  memo->SetBounds(200, 10, 150, 100);
  memo->SetParent(form);
  for (int i = 0; i < 50; ++i) {
    list->Items()->Add("item " + std::to_string(i));
    memo->Lines()->Add("line " + std::to_string(i));
  }
  form->Show();
  Application->ProcessMessages();

  const POINT inList = ScreenOf(list, 20, 20), inMemo = ScreenOf(memo, 20, 20);
  list->SetFocus();  // the wheel goes to the focus window
  Host().Wheel(inList.x, inList.y, -WHEEL_DELTA);
  Application->ProcessMessages();
  EXPECT_EQ(list->TopIndex(), 3);
  memo->SetFocus();
  Host().Wheel(inMemo.x, inMemo.y, -WHEEL_DELTA);
  Application->ProcessMessages();
  EXPECT_GT(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// Counts the notches the control is told about.
class TNotchPanel : public TPanel {
 public:
  using TPanel::TPanel;
  int Downs = 0, Ups = 0;

 protected:
  bool DoMouseWheelDown(TShiftState, TPoint) override { return ++Downs, false; }
  bool DoMouseWheelUp(TShiftState, TPoint) override { return ++Ups, false; }
};

TEST_F(MouseWheelTest, UnhandledWheelComesAsWholeNotches) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, 300, 200);
  auto* panel = new TNotchPanel(form);
  panel->SetBounds(10, 10, 150, 100);
  panel->SetParent(form);
  form->Show();
  Application->ProcessMessages();
  panel->SetFocus();  // the wheel goes to the focus window
  const POINT at = ScreenOf(panel, 20, 20);
  const struct {
    int Delta, Downs, Ups;
  } steps[] = {{-2 * WHEEL_DELTA, 2, 0}, {WHEEL_DELTA / 2, 2, 0}, {WHEEL_DELTA / 2, 2, 1}, {-WHEEL_DELTA, 3, 1}};
  for (const auto& s : steps) {
    Host().Wheel(at.x, at.y, s.Delta);
    Application->ProcessMessages();
    EXPECT_EQ(panel->Downs, s.Downs) << s.Delta;
    EXPECT_EQ(panel->Ups, s.Ups) << s.Delta;
  }
  // A handler that takes the wheel leaves no notches.
  panel->OnMouseWheel = [](TObject*, TShiftState, int, TPoint, bool& Handled) { Handled = true; };
  Host().Wheel(at.x, at.y, -WHEEL_DELTA);
  Application->ProcessMessages();
  EXPECT_EQ(panel->Downs, 3);
}

}  // namespace
