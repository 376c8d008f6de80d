// A standard control freed by its own event as the user works it: by OnClick or OnChange a button,
// a check box and a radio button clicked with a press and a release of the mouse, a radio button
// entered by an arrow key from the one before (which checks it), text typed into an edit, a combo
// box and a memo, a drop-down list stepped by Down and one whose item is chosen by its first letter,
// a track bar moved by a key and by a press, an up-down's arrow clicked; an edit by its OnDblClick, a
// combo box by its OnDropDown as F4 opens its list; an up-down by its buddy's OnChange as its arrow
// writes the position there. The handler runs once and nothing of the control or its window runs
// after it (the instrumented build reports freed memory read or written); the form goes on: a click
// and keys reach the edit beside it. The drop-down list's window reads nothing of itself after
// telling of the item a letter chose, with or without its check that it is still there: the letter's
// row holds the handler to one run and the form going on, not that check. An up-down whose window is
// made as its form shows leaves a buddy already showing its position alone.
#include <functional>
#include <utility>

#include "FormsTestSupport.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Memo.h"
#include "platform/forms/RadioButton.h"
#include "platform/forms/TrackBar.h"
#include "platform/forms/UpDown.h"

namespace {

class ControlFreedByItsEvent : public FormsTest {
 protected:
  static void Press(int AKey) {
    Host().PressKey(AKey);
    Application->ProcessMessages();
  }
  // A press and a release of the mouse at (X, Y) of AControl.
  static void ClickAt(TControl* AControl, int X, int Y) {
    const POINT p = ScreenOf(AControl, X, Y);
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
  }
  static void ClickMiddleOf(TControl* AControl) { ClickAt(AControl, AControl->GetWidth() / 2, AControl->GetHeight() / 2); }
};

TEST_F(ControlFreedByItsEvent, TheFormGoesOnWithoutIt) {
  using TFired = std::function<void()>;
  // What has the keys before the change: the control itself (a radio button so entered checks
  // itself), the edit beside, or the radio button before it.
  enum TStart { InTheControl, InTheEdit, InTheRadioBefore };
  struct TCase {
    const char* Name;
    TStart Start;
    // The control, its OnClick or OnChange calling AFired.
    std::function<TWinControl*(TForm* AForm, const TFired& AFired)> Make;
    std::function<void(TWinControl*)> Change;  // as the user does it
  };
  TRadioButton* radioBefore = nullptr;
  const auto onClick = [](TWinControl* AControl, const TFired& AFired) {
    AControl->OnClick = [AFired](TObject*) { AFired(); };
    return AControl;
  };
  const auto comboBox = [](TForm* AForm, TComboBoxStyle AStyle, const TFired& AFired) {
    auto* c = new TComboBox(AForm);
    c->SetStyle(AStyle);
    for (const char* item : {"Durum", "Spelt", "Emmer"}) c->Items()->Add(item);
    c->OnChange = [AFired](TObject*) { AFired(); };
    return c;
  };
  const TCase cases[] = {
      {"a button, a click", InTheControl,
       [&](TForm* AForm, const TFired& AFired) { return onClick(new TButton(AForm), AFired); },
       [](TWinControl* AControl) { ClickMiddleOf(AControl); }},
      {"a check box, a click", InTheControl,
       [&](TForm* AForm, const TFired& AFired) { return onClick(new TCheckBox(AForm), AFired); },
       [](TWinControl* AControl) { ClickAt(AControl, 6, AControl->GetHeight() / 2); }},
      {"a radio button, a click", InTheEdit,
       [&](TForm* AForm, const TFired& AFired) { return onClick(new TRadioButton(AForm), AFired); },
       [](TWinControl* AControl) { ClickAt(AControl, 6, AControl->GetHeight() / 2); }},
      {"a radio button, entered by Down", InTheRadioBefore,
       [&](TForm* AForm, const TFired& AFired) {
         radioBefore = new TRadioButton(AForm);
         radioBefore->SetParent(AForm);
         radioBefore->SetBounds(10, 40, 200, 24);
         return onClick(new TRadioButton(AForm), AFired);
       },
       [](TWinControl*) { Press(VK_DOWN); }},
      {"an edit, a letter typed", InTheControl,
       [](TForm* AForm, const TFired& AFired) {
         auto* e = new TEdit(AForm);
         e->OnChange = [AFired](TObject*) { AFired(); };
         return e;
       },
       [](TWinControl*) { Press('S'); }},
      {"a combo box, a letter typed", InTheControl,
       [&](TForm* AForm, const TFired& AFired) { return comboBox(AForm, csDropDown, AFired); },
       [](TWinControl*) { Press('S'); }},
      {"a drop-down list, Down", InTheControl,
       [&](TForm* AForm, const TFired& AFired) { return comboBox(AForm, csDropDownList, AFired); },
       [](TWinControl*) { Press(VK_DOWN); }},
      {"a drop-down list, a letter that chooses", InTheControl,
       [&](TForm* AForm, const TFired& AFired) { return comboBox(AForm, csDropDownList, AFired); },
       [](TWinControl*) { Press('S'); }},
      {"a memo, a letter typed", InTheControl,
       [](TForm* AForm, const TFired& AFired) {
         auto* m = new TMemo(AForm);
         m->OnChange = [AFired](TObject*) { AFired(); };
         return m;
       },
       [](TWinControl*) { Press('S'); }},
      {"an edit, a double click", InTheControl,
       [](TForm* AForm, const TFired& AFired) {
         auto* e = new TEdit(AForm);
         e->SetText("durum wheat");
         e->OnDblClick = [AFired](TObject*) { AFired(); };
         return e;
       },
       [](TWinControl* AControl) {
         ClickAt(AControl, 30, AControl->GetHeight() / 2);
         ClickAt(AControl, 30, AControl->GetHeight() / 2);
       }},
      {"a combo box, F4 opening its list", InTheControl,
       [&](TForm* AForm, const TFired& AFired) {
         TComboBox* c = comboBox(AForm, csDropDown, [] {});
         c->OnDropDown = [AFired](TObject*) { AFired(); };
         return c;
       },
       [](TWinControl*) { Press(VK_F4); }},
      {"a drop-down list, F4 opening its list", InTheControl,
       [&](TForm* AForm, const TFired& AFired) {
         TComboBox* c = comboBox(AForm, csDropDownList, [] {});
         c->OnDropDown = [AFired](TObject*) { AFired(); };
         return c;
       },
       [](TWinControl*) { Press(VK_F4); }},
      {"an up-down, its buddy's OnChange as its arrow writes the position", InTheControl,
       [](TForm* AForm, const TFired& AFired) {
         auto* u = new TUpDown(AForm);
         auto* buddy = new TEdit(AForm);
         buddy->SetParent(AForm);
         buddy->SetBounds(240, 10, 60, 24);
         u->SetAssociate(buddy);
         buddy->OnChange = [AFired](TObject*) { AFired(); };
         return u;
       },
       [](TWinControl* AControl) { ClickAt(AControl, AControl->GetWidth() / 2, 3); }},
      {"a track bar, Right", InTheControl,
       [](TForm* AForm, const TFired& AFired) {
         auto* t = new TTrackBar(AForm);
         t->OnChange = [AFired](TObject*) { AFired(); };
         return t;
       },
       [](TWinControl*) { Press(VK_RIGHT); }},
      {"a track bar, a press on its track", InTheControl,
       [](TForm* AForm, const TFired& AFired) {
         auto* t = new TTrackBar(AForm);
         t->OnChange = [AFired](TObject*) { AFired(); };
         return t;
       },
       [](TWinControl* AControl) { ClickAt(AControl, AControl->GetWidth() - 20, AControl->GetHeight() / 2); }},
      {"an up-down, a click on its upper arrow", InTheControl,
       [](TForm* AForm, const TFired& AFired) {
         auto* u = new TUpDown(AForm);
         u->OnClick = [AFired](TObject*, TUDBtnType) { AFired(); };
         return u;
       },
       [](TWinControl* AControl) { ClickAt(AControl, AControl->GetWidth() / 2, 3); }},
  };
  TForm* form = ShownBareForm(360, 220);
  auto* rest = new TEdit(form);
  rest->SetParent(form);
  rest->SetBounds(10, 180, 120, 21);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWinControl* control = nullptr;
    int events = 0;
    bool armed = false, pending = true;
    control = c.Make(form, [&] {
      if (!armed) return;
      ++events;
      if (std::exchange(pending, false)) delete control;
    });
    control->SetParent(form);
    if (auto* u = dynamic_cast<TUpDown*>(control); u != nullptr) {
      control->SetBounds(10, 10, 17, 24);
      if (u->GetAssociate() != nullptr) control->SetBounds(210, 10, 17, 24);
    }
    else control->SetBounds(10, 10, 200, dynamic_cast<TMemo*>(control) != nullptr ? 60 : 24);
    TWinControl* start = c.Start == InTheEdit ? rest : c.Start == InTheRadioBefore ? radioBefore : control;
    start->SetFocus();
    Application->ProcessMessages();
    ASSERT_EQ(form->GetActiveControl(), start);
    armed = true;
    const int before = form->ComponentCount();
    c.Change(control);
    EXPECT_EQ(events, 1);
    ASSERT_FALSE(pending) << "no event";
    EXPECT_EQ(form->ComponentCount(), before - 1);
    Application->ProcessMessages();
    // The form goes on: the user clicks the edit left and types there (a click away from the one
    // before, which would make a double click).
    rest->SetText("");
    ClickAt(rest, (&c - cases) % 2 != 0 ? 20 : 80, rest->GetHeight() / 2);
    EXPECT_TRUE(rest->Focused());
    Press('O');
    Press('K');
    EXPECT_EQ(rest->GetText(), "ok");
    for (Integer i = form->ComponentCount() - 1; i >= 0; --i)
      if (form->Components(i) != rest) delete form->Components(i);
  }
}

TEST_F(ControlFreedByItsEvent, AnUpDownMadeAsItsFormShowsLeavesItsBuddyAlone) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 200, 100);
  auto* buddy = new TEdit(form);
  buddy->SetParent(form);
  buddy->SetBounds(10, 10, 60, 24);
  auto* upDown = new TUpDown(form);
  upDown->SetParent(form);
  upDown->SetPosition(7);
  upDown->SetAssociate(buddy);
  ASSERT_EQ(buddy->GetText(), "7");
  int changes = 0;
  buddy->OnChange = [&changes, upDown](TObject*) {
    if (++changes == 1) delete upDown;
  };
  form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(upDown->HandleAllocated());
  EXPECT_EQ(upDown->GetPosition(), 7);
  EXPECT_EQ(buddy->GetText(), "7");
}

}  // namespace
