#pragma once
// Runs a standard dialog modally on the headless host and plays a user's part once it is up.
#include <cstddef>
#include <functional>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"

class DialogTest : public FormsTest {
 protected:
  void TearDown() override {
    Application->OnIdle = nullptr;
    FormsTest::TearDown();
  }
  // Execute, with Script run on the dialog's window once it is active. A script that fails before
  // closing the window leaves it cancelled, so a failure never hangs the modal loop.
  bool Run(TCommonDialog& Dialog, const std::function<void(TCustomForm*)>& Script) {
    bool ran = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      TCustomForm* active = Screen->ActiveForm();
      if (ran || active == nullptr || !active->Modal()) return;
      ran = true;
      Script(active);
      if (active->ModalResult() == mrNone) active->SetModalResult(mrCancel);
    };
    const bool result = Dialog.Execute();
    Application->OnIdle = nullptr;
    EXPECT_TRUE(ran);
    return result;
  }
  using Step = std::function<void(TCustomForm*)>;
  // Execute, with Steps run one per idle turn once the dialog is up, each given the dialog's window.
  // A step that leaves input for a message box to open over the dialog lets the next step answer it
  // from the box's own loop. Windows still up after the last step are cancelled, so a failure ends.
  bool RunSteps(TCommonDialog& Dialog, std::vector<Step> Steps) {
    TCustomForm* dialog = nullptr;
    std::size_t next = 0;
    bool overran = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      TCustomForm* active = Screen->ActiveForm();
      if (active == nullptr || !active->Modal()) return;
      if (dialog == nullptr) dialog = active;
      if (next < Steps.size()) {
        Steps[next++](dialog);
        return;
      }
      overran = true;
      active->SetModalResult(mrCancel);
    };
    const bool result = Dialog.Execute();
    Application->OnIdle = nullptr;
    EXPECT_EQ(next, Steps.size()) << "the dialog closed before its last step";
    EXPECT_FALSE(overran) << "a window was still up after the last step";
    return result;
  }
  // The message box over Dialog, or null.
  static TMessageForm* MessageBoxOver(TCustomForm* Dialog) {
    auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
    return box != nullptr && box != Dialog && box->Modal() ? box : nullptr;
  }
  template <class T>
  static T* Part(TCustomForm* Form, const char* Name) {
    auto* part = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(part, nullptr) << Name;
    return part;
  }
  static void ClickAt(TControl* Control, int X, int Y) {
    const POINT p = ScreenOf(Control, X, Y);
    Host().MoveMouse(p.x, p.y);
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
  }
  static void Click(TControl* Control) { ClickAt(Control, Control->GetWidth() / 2, Control->GetHeight() / 2); }
  static void Press(int Key) {
    Host().PressKey(Key);
    Application->ProcessMessages();
  }
  // Clicks into the edit, selects its whole text with Home and Shift+End, and types over it.
  static void TypeInto(TControl* Edit, const AnsiString& Text) {
    Click(Edit);
    Host().PressKey(VK_HOME);
    Host().KeyDown(VK_SHIFT);
    Host().PressKey(VK_END);
    Host().KeyUp(VK_SHIFT);
    Host().TypeText(Text);
    Application->ProcessMessages();
  }
  static COLORREF PixelOf(TControl* Control, int X, int Y) {
    const POINT p = ScreenOf(Control, X, Y);
    return Host().ScreenPixel(p.x, p.y);
  }
};
