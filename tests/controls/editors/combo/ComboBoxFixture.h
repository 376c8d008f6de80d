/*
 * Gives each test a fresh form and drives it through the simulated host. Input helpers send a key
 * or click and then process messages, so a test can check the result straight after. Positions are
 * converted from client to screen coordinates before the mouse uses them.
 */
#pragma once
// A combo box with lookup texts on a shown form beside a plain edit, a work area injected, and the
// popup's closings recorded with their reasons.
#include <memory>
#include <string>
#include <vector>

#include "ComboFormFixture.h"
#include "controls/editors/combo/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/ui/VirtualKeys.h"

class ComboBoxTest : public ComboFormTest {
 protected:
  void SetUp() override {
    ComboFormTest::SetUp();
    // The form owns both controls, so these raw pointers dangle once TearDown resets it.
    Combo = new TuiComboBox(Form.get());
    Combo->SetParent(Form.get());
    Combo->SetBounds(20, 20, 150, 21);
    Other = new TEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(20, 240, 80, 20);
    Props()->OnPopupClosed = [this](TObject*, TuiPopupCloseReason AReason) { Reasons.push_back(AReason); };
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    // Exceptions reported to the application while the form is destroyed are swallowed; the
    // handler is cleared again before the base teardown.
    Application->OnException = [](TObject*, Exception&) {};
    Form.reset();
    Application->OnException = nullptr;
    ComboFormTest::TearDown();
  }
  TuiComboBoxProperties* Props() { return Combo->GetProperties(); }
  // Appends without clearing: 3 adds "Item 0" to "Item 2", and a second call repeats those texts.
  void Items(Integer ACount) {
    for (Integer i = 0; i < ACount; ++i) Props()->GetLookupItems()->Add("Item " + std::to_string(i));
  }
  void Focus() {
    Combo->SetFocus();
    Host().ProcessMessages();
  }
  void Press(int AKey) {
    Host().PressKey(AKey);
    Host().ProcessMessages();
  }
  // F4 on the focused combo box.
  void OpenByF4() {
    Focus();
    Press(VK_F4);
  }
  bool Shown() { return Combo->HasOpenPopup(); }
  // Null until the combo data and its list exist; Row and ItemScreen dereference it unchecked, so
  // open the list first.
  TuiComboBoxListBox* List() { return Combo->ComboData() ? Combo->ComboData()->ComboList() : nullptr; }
  TuiCustomEditPopupWindow* Popup() { return Combo->PopupWindow(); }
  Integer Row() { return List()->GetRowHeight(-1); }
  TPoint ItemScreen(Integer AIndex) {
    const TRect r = List()->ItemRect(AIndex);
    // Ten pixels in from the left, at mid-height: top 16 and bottom 32 give y 24.
    return List()->ClientToScreen(TPoint{r.left + 10, (r.top + r.bottom) / 2});
  }
  TPoint ComboScreen(int X, int Y) { return Combo->ClientToScreen(TPoint{X, Y}); }
  // The middle of the drop-down button.
  TPoint ButtonScreen() {
    const TRect b = Combo->EditViewInfo()->ButtonInfos.at(0)->Bounds;
    return ComboScreen((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }
  void ClickAt(const TPoint& P) {
    Host().MoveMouse(P.x, P.y);
    Host().Click(P.x, P.y);
    Host().ProcessMessages();
  }

  void SavePicture(const char* AName) { ComboFormTest::SavePicture(AName, Form->BoundsRect()); }

  TuiComboBox* Combo = nullptr;
  TEdit* Other = nullptr;
  std::vector<TuiPopupCloseReason> Reasons;
};
