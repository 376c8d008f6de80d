// The keys the focused control leaves to the main window: Ctrl+Tab turns the pages wherever the
// focus is, and Esc stops a running routine only when nothing else takes it; and Tab, which
// stops only where the focus shows.
#include "MainWindowFixture.h"
#include "image/io/TIEImageIO.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/Edit.h"
#include "platform/forms/PageControl.h"
#include "platform/rtl/PropInfo.h"
#include "platform/ui/HostInput.h"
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

// Esc on the window raises both stop requests, the window's and the I/O component's; an Esc that
// the parameters dialog takes to cancel itself does not (looked at before the idle step, which
// clears the window's request anyway).
TEST_F(MainWindowTest, EscStopsOnlyWhenNothingElseTakesIt) {
  Form->BOpen->SetFocus();
  Application->ProcessMessages();
  Host().PressKey(VK_ESCAPE);
  Application->ProcessMessages();
  EXPECT_TRUE(Form->AbortFlag);
  EXPECT_TRUE(Form->IO1->Aborting);
  Form->AbortFlag = false;
  Form->IO1->Aborting = false;

  bool raisedInDialog = true;
  EXPECT_TRUE(AnswerModal([&] { Form8->ShowModal(); },
                          [&](TCustomForm*) {
                            Host().PressKey(VK_ESCAPE);
                            Application->ProcessMessages();
                            raisedInDialog = Form->AbortFlag;
                          }));
  EXPECT_EQ(Form8->ModalResult(), mrCancel);
  EXPECT_FALSE(raisedInDialog);
  EXPECT_FALSE(Form->IO1->Aborting);
}

// The window's shortcut handler keeps its name among the handlers a form description binds, and
// what it does with a key: Esc (character code 27) raises both stop requests and leaves the key
// unhandled; any other key changes nothing.
TEST_F(MainWindowTest, TheShortCutHandlerRaisesTheStopRequestsForEsc) {
  ASSERT_NE(FindPublishedMethod(TForm1::StaticClass(), "AppEventsShortCut"), nullptr);
  struct TCase {
    Word CharCode;
    bool Stops;
  };
  for (const TCase c : {TCase{'A', false}, TCase{VK_RETURN, false}, TCase{VK_ESCAPE, true}}) {
    SCOPED_TRACE(c.CharCode);
    Form->AbortFlag = false;
    Form->IO1->Aborting = false;
    TWMKey key{WM_KEYDOWN, c.CharCode, 0, 0};
    bool handled = false;
    Form->AppEventsShortCut(key, handled);
    EXPECT_EQ(Form->AbortFlag, c.Stops);
    EXPECT_EQ(Form->IO1->Aborting, c.Stops);
    EXPECT_FALSE(handled);
  }
}

// Every Tab stop of the window, on every page, shows that it has the focus: the control's own
// pixels change as the focus comes to it.
TEST_F(MainWindowTest, EveryTabStopShowsTheFocus) {
  const auto pixelsOf = [&](TWinControl* Control) {
    Form->Update();
    Application->ProcessMessages();
    TSurfaceView view;
    EXPECT_TRUE(Host().Surface(Form->Handle(), view));
    RECT window;
    GetWindowRect(Form->Handle(), &window);
    const POINT at = Control->ClientToScreen(TPoint{0, 0});
    std::vector<Cardinal> pixels;
    for (int y = at.y - window.top; y < at.y - window.top + Control->GetHeight(); ++y)
      for (int x = at.x - window.left; x < at.x - window.left + Control->GetWidth(); ++x)
        if (x >= 0 && y >= 0 && x < view.Width && y < view.Height) pixels.push_back(view.Pixels[y * view.Stride + x]);
    return pixels;
  };
  for (int page = 0; page < 3; ++page) {
    Form->Pages->SetActivePageIndex(page);
    Form->BOpen->SetFocus();
    Application->ProcessMessages();
    std::vector<std::string> visited;
    for (int stop = 0; stop < 10; ++stop) {
      // The next stop, found by the key itself, is looked at before and after it comes there.
      Host().PressKey(VK_TAB);
      Application->ProcessMessages();
      TWinControl* next = FindControl(GetFocus());
      ASSERT_NE(next, nullptr);
      if (next == Form->BOpen) break;
      visited.push_back(next->Name());
      const std::vector<Cardinal> focused = pixelsOf(next);
      Form->BOpen->SetFocus();
      Application->ProcessMessages();
      const std::vector<Cardinal> unfocused = pixelsOf(next);
      EXPECT_NE(focused, unfocused) << "page " << page << ": " << next->Name() << " shows no focus";
      next->SetFocus();
      Application->ProcessMessages();
    }
    EXPECT_FALSE(visited.empty());
  }
}
