// The keys the focused control leaves to the main window: Ctrl+Tab turns the pages wherever the
// focus is, and Esc stops a running routine only when nothing else takes it.
#include "MainWindowFixture.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Edit.h"
#include "platform/forms/PageControl.h"
#include "platform/ui/VirtualKeys.h"

namespace {
// Ctrl (with Shift) and Tab, as the hand presses them.
void CtrlTab(THeadlessHost& Host, bool Backwards) {
  Host.KeyDown(VK_CONTROL);
  if (Backwards) Host.KeyDown(VK_SHIFT);
  Host.PressKey(VK_TAB);
  if (Backwards) Host.KeyUp(VK_SHIFT);
  Host.KeyUp(VK_CONTROL);
  Application->ProcessMessages();
}
}  // namespace

TEST_F(MainWindowTest, CtrlTabTurnsThePagesWhereverTheFocusIs) {
  struct TCase {
    const char* Where;
    int Page;
    std::function<TWinControl*()> Control;
  };
  const TCase cases[] = {
      {"a toolbar button", 0, [&] { return static_cast<TWinControl*>(Form->BOpen); }},
      {"the source view", 0, [&] { return static_cast<TWinControl*>(Form->SrcImage); }},
      {"the page control", 1, [&] { return static_cast<TWinControl*>(Form->Pages); }},
      {"a limit edit", 2, [&] { return static_cast<TWinControl*>(Form->MuchValue); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Where);
    Form->Pages->SetActivePageIndex(c.Page);
    c.Control()->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(c.Control()->Focused());
    CtrlTab(Host(), false);
    EXPECT_EQ(Form->Pages->ActivePageIndex(), (c.Page + 1) % 3);
    CtrlTab(Host(), true);
    EXPECT_EQ(Form->Pages->ActivePageIndex(), c.Page);
  }
}

// Esc on the window raises the stop request; an Esc that the parameters dialog takes to cancel
// itself does not (looked at before the idle step, which clears the request anyway).
TEST_F(MainWindowTest, EscStopsOnlyWhenNothingElseTakesIt) {
  Form->BOpen->SetFocus();
  Application->ProcessMessages();
  Host().PressKey(VK_ESCAPE);
  Application->ProcessMessages();
  EXPECT_TRUE(Form->AbortFlag);
  Form->AbortFlag = false;

  bool raisedInDialog = true;
  EXPECT_TRUE(AnswerModal([&] { Form8->ShowModal(); },
                          [&](TCustomForm*) {
                            Host().PressKey(VK_ESCAPE);
                            Application->ProcessMessages();
                            raisedInDialog = Form->AbortFlag;
                          }));
  EXPECT_EQ(Form8->ModalResult(), mrCancel);
  EXPECT_FALSE(raisedInDialog);
}
