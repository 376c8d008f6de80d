#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/containers/ContainerUnit.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/popups/CustomPopupWindow.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Panel.h"
#include "platform/ui/HostInput.h"

namespace {

// A popup that says whether it swallows outside presses and counts its events.
class TTestPopup : public TuiCustomPopupWindow {
 public:
  using TuiCustomPopupWindow::TuiCustomPopupWindow;
  bool Consume = false;
  bool LimitToWorkArea = false;
  bool ConsumesOutsideClick(HWND, UINT, const TPoint&, TShiftState) override { return Consume; }
  bool LimitsSizeToWorkArea() override { return LimitToWorkArea; }
  void StyleChanged(TObject* Sender) override { StyleSenders.push_back(Sender); }
  std::vector<TObject*> StyleSenders;
};

// An owner form with the owner edit and a second edit, and a non-modal popup below the owner.
class CustomPopupWindowTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    MakeForm();
  }
  void MakeForm() {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(50, 50, 300, 200);
    Owner = new TEdit(Form.get());
    Owner->SetParent(Form.get());
    Owner->SetBounds(10, 10, 100, 20);
    Other = new TEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(10, 120, 100, 20);
    Form->Show();
    Host().ProcessMessages();
    Popup = std::make_unique<TTestPopup>(Owner);
    Content = new TPanel(Popup.get());
    Content->SetParent(Popup.get());
    Content->SetBounds(0, 0, 120, 60);
    Popup->AnchorBounds = Owner->BoundsRect();
    Popup->RunsModal = false;
    Popup->OnPopupHidden = [this](TObject*) { ++Hidden; };
    Popup->OnPopupShown = [this](TObject*) { ++Shown; };
  }
  void TearDown() override {
    Popup.reset();
    Form.reset();
    FrameworkTest::TearDown();
  }
  void Open(bool ATakesFocus = false) {
    Popup->SetTakesFocus(ATakesFocus);
    Popup->Popup(nullptr);
    Host().ProcessMessages();
    ASSERT_TRUE(PopupIsShown(Popup.get()));
  }
  POINT Screen(TControl* C, int X, int Y) { return ScreenOf(C, X, Y); }

  std::unique_ptr<TForm> Form;
  TEdit* Owner = nullptr;
  TEdit* Other = nullptr;
  std::unique_ptr<TTestPopup> Popup;
  TPanel* Content = nullptr;
  int Hidden = 0, Shown = 0;
};

TEST_F(CustomPopupWindowTest, OpensBelowTheOwnerListedAndClosesUnlisted) {
  Open();
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(uiShownPopups()->size(), 1u);
  const TPoint ownerBottomLeft = Form->ClientToScreen(TPoint{10, 30});
  EXPECT_EQ(Popup->GetLeft(), ownerBottomLeft.x);
  EXPECT_EQ(Popup->GetTop(), ownerBottomLeft.y);
  Popup->ClosePopup();
  EXPECT_FALSE(PopupIsShown(Popup.get()));
  EXPECT_FALSE(Popup->GetVisible());
  EXPECT_EQ(Hidden, 1);
  Popup->ClosePopup();
  EXPECT_EQ(Hidden, 1);
}

TEST_F(CustomPopupWindowTest, APressOnAnotherControlClosesThePopupAndGoesOnUnlessConsumed) {
  Open();
  const POINT p = Screen(Other, 5, 5);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_FALSE(PopupIsShown(Popup.get()));
  EXPECT_EQ(GetFocus(), Other->Handle());  // the press reached the edit
  Owner->SetFocus();
  Popup->Consume = true;
  Open();
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_FALSE(PopupIsShown(Popup.get()));
  EXPECT_EQ(GetFocus(), Owner->Handle());  // discarded
}

TEST_F(CustomPopupWindowTest, APressInsideThePopupKeepsItOpenAndOnTheOwnerGoesOnToTheOwner) {
  Open();
  const POINT inside = Screen(Content, 10, 10);
  Host().Click(inside.x, inside.y);
  Host().ProcessMessages();
  EXPECT_TRUE(PopupIsShown(Popup.get()));
  Other->SetFocus();
  Popup->Consume = true;  // a press on the owner goes on all the same
  const POINT onOwner = Screen(Owner, 5, 5);
  Host().Click(onOwner.x, onOwner.y);
  Host().ProcessMessages();
  EXPECT_FALSE(PopupIsShown(Popup.get()));
  EXPECT_EQ(GetFocus(), Owner->Handle());
}

TEST_F(CustomPopupWindowTest, HidingOrClosingTheOwnerClosesThePopup) {
  Open();
  Owner->Hide();
  Host().ProcessMessages();
  EXPECT_FALSE(PopupIsShown(Popup.get()));
  Owner->Show();
  Open();
  // A non-focus popup closes when its owner's form is closed.
  SendMessage(Form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(PopupIsShown(Popup.get()));
}

TEST_F(CustomPopupWindowTest, DestroyingTheOwnerFormClosesThePopupAndLeavesTheHooksQuiet) {
  for (bool takesFocus : {false, true}) {
    SCOPED_TRACE(takesFocus);
    if (!Form) MakeForm();
    Open(takesFocus);
    Form.reset();
    EXPECT_TRUE(uiShownPopups()->empty());
    EXPECT_FALSE(PopupIsShown(Popup.get()));
    // The popup belongs to whoever made it, not to its anchor: it outlives the form, forgets the
    // anchor and goes safely.
    EXPECT_EQ(Popup->AnchorControl(), nullptr);
    Popup.reset();
    // With nothing shown the hooks pass every message on again: Alt with a letter is not swallowed.
    TForm other(nullptr);
    other.Show();
    PostMessage(other.Handle(), WM_SYSKEYDOWN, 'X', 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, other.Handle(), 0, 0xFFFF, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_SYSKEYDOWN);
    Host().ProcessMessages();
  }
}

TEST_F(CustomPopupWindowTest, AltF4OnAFocusTakingPopupClosesItAndThenTheOwnersWindow) {
  Open(true);
  EXPECT_TRUE(Popup->Focused());
  bool formClosed = false;
  Form->OnClose = [&](TObject*, TCloseAction&) { formClosed = true; };
  SendMessage(Popup->Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(PopupIsShown(Popup.get()));
  EXPECT_TRUE(formClosed);
}

TEST_F(CustomPopupWindowTest, DeactivatingTheApplicationClosesPopupsThatDoNotHoldTheFocus) {
  Open();
  SendMessage(Form->Handle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(PopupIsShown(Popup.get()));
}

TEST_F(CustomPopupWindowTest, OwnersCaptionStaysActiveWhileThePopupIsShown) {
  int inactive = 0;
  const TWndMethod old = Form->WindowProc;
  Form->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_NCACTIVATE && M.WParam == 0) ++inactive;
    old(M);
  };
  Open();
  SendMessage(Form->Handle(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(inactive, 0);
  Popup->ClosePopup();
  SendMessage(Form->Handle(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(inactive, 1);
  Form->WindowProc = old;
}

TEST_F(CustomPopupWindowTest, AltWithALetterIsSwallowedButTheAcceptedKeysGoThrough) {
  Open();
  const struct {
    WPARAM Key;
    bool Kept;
  } cases[] = {{'X', false}, {VK_DOWN, true}, {VK_PRIOR, true}, {VK_HOME, true}, {115, true}, {'1', false}};
  for (const auto& c : cases) {
    PostMessage(Other->Handle(), WM_SYSKEYDOWN, c.Key, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, Other->Handle(), 0, 0xFFFF, PM_REMOVE));
    EXPECT_EQ(msg.message, c.Kept ? WM_SYSKEYDOWN : WM_NULL) << c.Key;
  }
  Popup->ClosePopup();
  PostMessage(Other->Handle(), WM_SYSKEYDOWN, 'X', 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, Other->Handle(), 0, 0xFFFF, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_SYSKEYDOWN);
}

TEST_F(CustomPopupWindowTest, ModalPopupRunsUntilItsModalResultClosesIt) {
  Popup->RunsModal = true;
  Popup->SetTakesFocus(true);
  int queries = 0;
  Popup->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++queries > 1; };
  int step = 0;
  TuiTimer timer(nullptr);
  timer.SetInterval(10);
  timer.SetOnTimer([&](TObject*) {
    ++step;
    if (step == 1 || step == 3) Popup->SetModalResult(mrOk);
  });
  Popup->Popup(nullptr);  // returns when the popup hides
  timer.SetEnabled(false);
  EXPECT_FALSE(PopupIsShown(Popup.get()));
  EXPECT_EQ(queries, 2);
  EXPECT_GE(step, 3);
}

// A quit request while a modal popup runs its own loop: the popup closes with Cancel, as Esc would
// close it, and only then does the request go on and end the program.
TEST_F(CustomPopupWindowTest, AQuitRequestClosesAModalPopupFirst) {
  Popup->RunsModal = true;
  Popup->SetTakesFocus(true);
  std::vector<bool> endedAtQuery;
  Popup->OnCloseQuery = [&](TObject*, bool&) { endedAtQuery.push_back(Application->Terminated()); };
  TuiTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  timer.SetOnTimer([&](TObject*) {
    if (++ticks == 1) HostQuitRequest();
    // A popup the request left open is closed a while later.
    if (ticks == 300 && Popup->GetVisible()) Popup->SetModalResult(mrOk);
  });
  Popup->Popup(nullptr);  // returns when the popup hides
  timer.SetEnabled(false);
  EXPECT_FALSE(PopupIsShown(Popup.get()));
  EXPECT_EQ(Popup->ModalResult(), mrCancel);
  EXPECT_EQ(endedAtQuery, std::vector<bool>{false});
  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(CustomPopupWindowTest, EscReleasesTheCaptureWithoutClosing) {
  Open(true);
  SetCapture(Popup->Handle());
  Word key = VK_ESCAPE;
  SendMessage(Popup->Handle(), WM_KEYDOWN, key, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(PopupIsShown(Popup.get()));
}

TEST_F(CustomPopupWindowTest, APopupTooTallForTheWorkAreaShrinksOnlyWhenItLimitsItself) {
  const TPoint top = Form->ClientToScreen(TPoint{10, 10}), bottom = Form->ClientToScreen(TPoint{10, 30});
  SetWorkAreaProvider([&](const TPoint&) { return TRect{0, top.y, 800, bottom.y + 40}; });
  Open();
  EXPECT_EQ(Popup->GetHeight(), 60);
  Popup->ClosePopup();
  Popup->LimitToWorkArea = true;
  Popup->Popup(nullptr);
  EXPECT_EQ(Popup->GetHeight(), 40);
  SetWorkAreaProvider(nullptr);
}

}  // namespace

namespace {

// The control named for the next posted pop-up gets the focus then, and one freed meanwhile is
// forgotten.
TEST_F(CustomPopupWindowTest, APostedPopUpFocusesTheNamedControlUnlessItWasFreed) {
  auto* edit = new TEdit(Popup.get());
  edit->SetParent(Content);
  edit->SetBounds(5, 5, 80, 20);
  Popup->SetTakesFocus(true);
  Popup->SetPopupFocusedControl(edit);
  PostMessage(Popup->Handle(), UIM_POPUPAGAIN, 0, 0);
  Host().ProcessMessages();
  ASSERT_TRUE(PopupIsShown(Popup.get()));
  EXPECT_TRUE(edit->Focused());
  Popup->ClosePopup();
  Host().ProcessMessages();
  Popup->SetPopupFocusedControl(edit);
  delete edit;
  EXPECT_EQ(Popup->FocusedControl(), nullptr);
}

}  // namespace

// A change of the popup's own style reaches StyleChanged with the style as sender.
TEST_F(CustomPopupWindowTest, AChangeOfThePopupsStyleReachesStyleChanged) {
  Popup->Style()->WriteBorderStyle(TuiContainerBorderStyle::cbsSingle);
  Popup->Style()->WriteColor(clYellow);
  EXPECT_EQ(Popup->StyleSenders, (std::vector<TObject*>{Popup->Style(), Popup->Style()}));
}

// A focus-taking popup shown over its owner's form is destroyed: it leaves its popup mode while its
// window is still the one it was shown in (no window is made for a popup that is going), and the
// window goes with it.
TEST_F(CustomPopupWindowTest, ADestroyedPopupLeavesItsPopupModeWithoutANewWindow) {
  Open(true);
  TTestPopup* popup = Popup.get();
  ASSERT_EQ(popup->GetPopupMode(), TPopupMode::pmExplicit);  // owned by the owner's form
  const HWND wnd = popup->WindowHandle();
  TPopupMode modeAtDestroy = TPopupMode::pmExplicit;
  bool sameWindow = false;
  popup->OnDestroy = [&](TObject*) {
    modeAtDestroy = popup->GetPopupMode();
    sameWindow = popup->HandleAllocated() && popup->WindowHandle() == wnd;
  };
  Popup.reset();
  EXPECT_EQ(modeAtDestroy, TPopupMode::pmNone);
  EXPECT_TRUE(sameWindow);
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_TRUE(uiShownPopups()->empty());
  Host().ProcessMessages();
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
}
