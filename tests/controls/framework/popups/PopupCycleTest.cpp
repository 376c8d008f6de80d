// The popup cycle on the headless host, driven by mouse and keys: the borderless popup form opens
// around its children beside its anchor and closes when it loses activation; the container popup
// closes on deactivation up to the active popup, on its private close request, and with the owner's
// window hidden, and hands its shortcuts to the owner's form.
#include <gtest/gtest.h>

#include <memory>

#include "FrameworkFixture.h"
#include "controls/framework/containers/ContainerUnit.h"
#include "controls/framework/popups/CustomPopupWindow.h"
#include "controls/framework/popups/PopupWindow.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Panel.h"

namespace {

class TOpenPopupWindow : public TuiPopupWindow {
 public:
  using TuiPopupWindow::TuiPopupWindow;
  using TuiPopupWindow::Deactivate;
};

class PopupCycleTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(40, 40, 320, 220);
    Owner = new TEdit(Form.get());
    Owner->SetParent(Form.get());
    Owner->SetBounds(10, 10, 100, 20);
    Other = new TEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(10, 150, 100, 20);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    Popups.clear();
    Form.reset();
    FrameworkTest::TearDown();
  }
  // A focus-taking, non-modal container popup with an edit inside, anchored below AOwner.
  TuiCustomPopupWindow* MakePopup(TWinControl* AOwner) {
    auto popup = std::make_unique<TuiCustomPopupWindow>(AOwner);
    auto* edit = new TEdit(popup.get());
    edit->SetParent(popup.get());
    edit->SetBounds(0, 0, 90, 20);
    popup->AnchorBounds = AOwner->BoundsRect();
    popup->RunsModal = false;
    Popups.push_back(std::move(popup));
    return Popups.back().get();
  }
  void Open(TuiCustomPopupWindow* APopup) {
    APopup->Popup(nullptr);
    Host().ProcessMessages();
    ASSERT_TRUE(PopupIsShown(APopup));
  }

  std::unique_ptr<TForm> Form;
  TEdit* Owner = nullptr;
  TEdit* Other = nullptr;
  std::vector<std::unique_ptr<TuiCustomPopupWindow>> Popups;
};

TEST_F(PopupCycleTest, TheBorderlessPopupOpensAroundItsChildrenWithTheAnchorsFontAndClosesWhenDeactivated) {
  TOpenPopupWindow popup;
  auto* panel = new TPanel(&popup);
  panel->SetParent(&popup);
  panel->SetBounds(0, 0, 80, 40);
  Owner->Font()->SetHeight(-17);
  popup.FrameBorderStyle = 1;
  popup.FrameGap = 2;
  popup.FrameLineColor = clRed;
  popup.AnchorParent = Owner;
  popup.AnchorBounds = TRect{0, 0, Owner->GetWidth(), Owner->GetHeight()};
  popup.OpenPopup();
  Host().ProcessMessages();
  EXPECT_TRUE(popup.GetVisible());
  EXPECT_EQ(popup.Font()->GetHeight(), -17);  // taken from the anchor
  // One pixel of frame and two of gap on each side around the panel, which moved in by three.
  EXPECT_EQ(popup.GetWidth(), 86);
  EXPECT_EQ(popup.GetHeight(), 46);
  EXPECT_EQ(panel->GetLeft(), 3);
  EXPECT_EQ(panel->GetTop(), 3);
  TRect client;
  popup.GetClientBounds(client);
  const RECT inside{3, 3, 83, 43};
  EXPECT_TRUE(EqualRect(&client, &inside));
  const TPoint below = Owner->ClientToScreen(TPoint{0, Owner->GetHeight()});
  EXPECT_EQ(popup.GetLeft(), below.x);
  EXPECT_EQ(popup.GetTop(), below.y);
  // The single-line frame in its colour, drawn by the popup's paint.
  Host().Flush();
  EXPECT_EQ(Host().Pixel(popup.Handle(), 0, 10), COLORREF(clRed));
  EXPECT_EQ(Host().Pixel(popup.Handle(), 85, 45), COLORREF(clRed));

  // The form losing activation closes it, whichever way the activation went.
  popup.Deactivate();
  EXPECT_FALSE(popup.GetVisible());
  popup.OpenPopup();
  Host().ProcessMessages();
  SetActiveWindow(popup.Handle());
  const POINT onForm = ScreenOf(Other, 5, 5);
  Host().Click(onForm.x, onForm.y);
  Host().ProcessMessages();
  EXPECT_NE(GetActiveWindow(), popup.Handle());
  EXPECT_FALSE(popup.GetVisible());
}

// A focus-taking popup losing activation closes itself and, newest first, the popups shown after it
// (a locked one stays); with its own deactivation locked nothing closes.
TEST_F(PopupCycleTest, LosingActivationClosesThePopupAndTheNewerOnes) {
  TuiCustomPopupWindow* first = MakePopup(Owner);
  TuiCustomPopupWindow* later = MakePopup(Other);
  TuiCustomPopupWindow* locked = MakePopup(Other);
  later->SetTakesFocus(false);
  locked->SetTakesFocus(false);
  Open(first);
  Open(later);
  Open(locked);
  EXPECT_EQ(GetActiveWindow(), first->Handle());  // the popups without focus are never activated
  locked->LockDeactivate(true);
  std::vector<TuiCustomPopupWindow*> closed;
  for (auto* p : {first, later, locked}) p->OnPopupHidden = [&closed, p](TObject*) { closed.push_back(p); };
  first->LockDeactivate(true);
  SetActiveWindow(Form->Handle());  // as a key switching windows would
  Host().ProcessMessages();
  EXPECT_TRUE(closed.empty());
  first->LockDeactivate(false);
  SetActiveWindow(first->Handle());
  SetActiveWindow(Form->Handle());
  Host().ProcessMessages();
  EXPECT_EQ(closed, (std::vector<TuiCustomPopupWindow*>{later, first}));
  EXPECT_TRUE(PopupIsShown(locked));
  locked->LockDeactivate(false);
  locked->ClosePopup();
}

// A focus-taking popup opened from another without locking its deactivation takes the activation
// and so closes both: showing stops there instead of focusing a hidden window.
TEST_F(PopupCycleTest, APopupClosedWhileItIsShownIsNotFocused) {
  TuiCustomPopupWindow* first = MakePopup(Owner);
  Open(first);
  TuiCustomPopupWindow* nested = MakePopup(static_cast<TWinControl*>(first->Controls(0)));
  EXPECT_NO_THROW(nested->Popup(nullptr));
  Host().ProcessMessages();
  EXPECT_FALSE(PopupIsShown(nested));
  EXPECT_FALSE(PopupIsShown(first));
}

TEST_F(PopupCycleTest, ACloseRequestPostedFromAClickInsideClosesThePopupAndTellsTheOwnerOfTheFocus) {
  TuiCustomPopupWindow* popup = MakePopup(Owner);
  auto* button = new TButton(popup);
  button->SetParent(popup);
  button->SetBounds(0, 24, 60, 20);
  bool shownInClick = false;
  button->OnClick = [&](TObject*) {
    PostPopupCloseRequest(popup);
    shownInClick = PopupIsShown(popup);  // closing waits for the posted message
  };
  int ownerFocus = 0;
  const TWndMethod old = Owner->WindowProc;
  Owner->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_SETFOCUS) ++ownerFocus;
    old(M);
  };
  Open(popup);
  TWinControl* focused = popup->FocusedControl();
  ASSERT_NE(focused, nullptr);
  const POINT p = ScreenOf(button, 5, 5);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_TRUE(shownInClick);
  EXPECT_FALSE(PopupIsShown(popup));
  EXPECT_GE(ownerFocus, 1);
  EXPECT_FALSE(popup->DeactivateLocked());
  // The second private message pops it up again for the same focused control.
  PostMessage(popup->Handle(), UIM_POPUPAGAIN, 0, 0);
  Host().ProcessMessages();
  EXPECT_TRUE(PopupIsShown(popup));
  EXPECT_EQ(popup->FocusedControl(), focused);
  Owner->WindowProc = old;
  popup->ClosePopup();
}

TEST_F(PopupCycleTest, HidingTheOwnersWindowClosesItsPopupAndTheLaterOnesOnly) {
  TuiCustomPopupWindow* before = MakePopup(Other);
  TuiCustomPopupWindow* mine = MakePopup(Owner);
  TuiCustomPopupWindow* later = MakePopup(Other);
  for (auto* p : {before, mine, later}) {
    p->SetTakesFocus(false);
    Open(p);
  }
  std::vector<TuiCustomPopupWindow*> closed;
  for (auto* p : {before, mine, later}) p->OnPopupHidden = [&closed, p](TObject*) { closed.push_back(p); };
  ShowWindow(Owner->Handle(), SW_HIDE);
  EXPECT_EQ(closed, (std::vector<TuiCustomPopupWindow*>{later, mine}));  // newest first
  EXPECT_TRUE(PopupIsShown(before));
  before->ClosePopup();
}

TEST_F(PopupCycleTest, KeysTheFocusedPopupDoesNotTakeAreTheOwnersFormsShortcuts) {
  int shortcuts = 0;
  Form->OnShortCut = [&](TWMKey& Message, bool& Handled) {
    if (Message.CharCode == 'K' && GetKeyState(VK_CONTROL) < 0) ++shortcuts, Handled = true;
  };
  TuiCustomPopupWindow* popup = MakePopup(Owner);
  Open(popup);
  ASSERT_TRUE(popup->Focused());
  // Through the application's own loop, which offers keys as shortcuts before dispatching them.
  Host().KeyDown(VK_CONTROL);
  Host().PressKey('K');
  Host().KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  EXPECT_EQ(shortcuts, 1);
  EXPECT_TRUE(PopupIsShown(popup));
  popup->ClosePopup();
}

TEST_F(PopupCycleTest, StayingOnTopRecreatesTheShownPopupTopmostOnlyOverATopmostOrMissingForm) {
  TuiCustomPopupWindow* popup = MakePopup(Owner);
  Open(popup);
  int shown = 0;
  popup->OnPopupShown = [&](TObject*) { ++shown; };
  popup->SetStaysOnTop(true);
  Host().ProcessMessages();
  EXPECT_EQ(shown, 1);  // closed and popped up again
  EXPECT_TRUE(PopupIsShown(popup));
  EXPECT_EQ(GetWindowLong(popup->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);  // the form is not topmost
  popup->ClosePopup();
  Form->SetFormStyle(fsStayOnTop);
  popup->SetStaysOnTop(false);
  popup->SetStaysOnTop(true);
  Open(popup);
  EXPECT_NE(GetWindowLong(popup->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  popup->ClosePopup();
}

}  // namespace
