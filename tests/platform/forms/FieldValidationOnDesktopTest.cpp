// A form that validates its fields the classic way, on a real desktop (bare X and under openbox):
// an edit's OnExit that refuses an empty value shows a message box and takes the focus back. The
// user meets one box, closes it with Enter, and types on in the refused edit; the edit the user was
// heading for sees no entry or exit; a control of any window class pressed meanwhile does not act;
// an OnExit that frees or takes off the control the user moves to, or an edit freed by its own
// handlers, leaves the form working.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FormsOnXvfb.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/TrackBar.h"
#include "support/FieldValidationOnDesktop.h"

namespace {

// "Сохранить" in code page 1251.
constexpr const char* kSave = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC";

class FieldValidationOnDesktop : public TFieldValidationOnDesktop<FormsOnXvfbTest, TEdit> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TFieldValidationOnDesktop::SetUp());
    if (IsSkipped()) return;
    Save = new TButton(Form);
    Save->SetCaption(kSave);
    Save->SetBounds(300, 60, 110, 28);
    Save->SetParent(Form);
    Save->OnClick = [this](TObject*) { Log.push_back("save " + A->GetText()); };
  }

  // A's OnExit, the first time it runs, frees AGone or takes it off the form; A accepts afterwards.
  void TakeAwayInAsExit(TWinControl* AGone, bool AFree) {
    A->OnExit = [this, AGone, AFree, pending = true](TObject*) mutable {
      Log.push_back("A exit");
      if (!std::exchange(pending, false)) return;
      if (AFree) delete AGone;
      else AGone->SetParent(nullptr);
    };
  }

  TButton* Save = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Desktops, FieldValidationOnDesktop, testing::Bool(), FieldValidationOnDesktop::ParamName);

TEST_P(FieldValidationOnDesktop, ARefusedValueShowsOneBoxAndKeepsTheKeys) { ExpectOneBoxAndTheKeysInA(); }

// A button pressed while A refuses its value drops the click: the value is not saved. Once A holds
// a value, the same click saves it.
TEST_P(FieldValidationOnDesktop, AButtonClickedWhileAFieldRefusesDoesNotRun) {
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const bool box : {false, true}) {
    SCOPED_TRACE(box ? "with a box" : "without a box");
    Refuse(A, "A", box);
    A->SetText("");
    Boxes = 0;
    Log.clear();
    ASSERT_TRUE(ClickOn(Save));
    EXPECT_TRUE(PumpApplicationUntil([&] { return Log.size() >= (box ? 3u : 2u); }));
    PumpApplication(800);  // time for anything more to come
    EXPECT_EQ(Boxes, box ? 1 : 0);
    EXPECT_EQ(Log, (box ? std::vector<std::string>{"A exit", "A box", "A enter"}
                        : std::vector<std::string>{"A exit", "A enter"}));
    ExpectKeysInA();
    Log.clear();
    ASSERT_TRUE(ClickOn(Save));
    EXPECT_TRUE(PumpApplicationUntil([&] { return Log.size() >= 2; }));
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));  // nothing more comes of the input: it is all taken in
    EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "save kern"}));
    EXPECT_TRUE(Save->Focused());
    A->SetFocus();
    // The next case's click on Save is a click of its own, not the second of a double click.
    PumpApplication(static_cast<int>(GetDoubleClickTime()) + 50);
  }
}

// One control of each window class that takes the focus on a press, below the edits, with what a
// press on it does when the focus comes: a drop-down list opens, a list box selects the item under
// the mouse and runs OnClick, a track bar moves its thumb towards the mouse and runs OnChange, a
// tab shows its page, an edit takes the keys.
struct TPressed {
  const char* Name;
  std::function<TWinControl*(TForm* Form, std::vector<std::string>& Log)> Make;
  // Where the press lands, in the control's client coordinates.
  std::function<TPoint(TWinControl* Control)> At;
  // What the press did, "" for nothing.
  std::function<std::string(TWinControl* Control)> Acted;
};

TWinControl* Placed(TWinControl* Control, TForm* Form, int Width, int Height) {
  Control->SetParent(Form);
  Control->SetBounds(10, 60, Width, Height);
  return Control;
}

const std::vector<TPressed>& PressedControls() {
  static const std::vector<TPressed> controls = {
      {"a drop-down list",
       [](TForm* Form, std::vector<std::string>&) {
         auto* c = new TComboBox(Form);
         c->SetStyle(csDropDownList);
         Placed(c, Form, 180, 24);
         c->Items()->Add("one");
         c->Items()->Add("two");
         return c;
       },
       [](TWinControl* C) { return TPoint{C->GetWidth() - 8, C->GetHeight() / 2}; },
       [](TWinControl* C) { return std::string(static_cast<TComboBox*>(C)->DroppedDown() ? "dropped" : ""); }},
      {"a drop-down combo box's button",
       [](TForm* Form, std::vector<std::string>&) {
         auto* c = new TComboBox(Form);
         Placed(c, Form, 180, 24);
         c->Items()->Add("one");
         return c;
       },
       [](TWinControl* C) { return TPoint{C->GetWidth() - 8, C->GetHeight() / 2}; },
       [](TWinControl* C) { return std::string(static_cast<TComboBox*>(C)->DroppedDown() ? "dropped" : ""); }},
      {"a list box",
       [](TForm* Form, std::vector<std::string>& Log) {
         auto* c = new TListBox(Form);
         Placed(c, Form, 180, 60);
         for (const char* item : {"one", "two", "three"}) c->Items()->Add(item);
         c->OnClick = [&Log](TObject*) { Log.push_back("list click"); };
         return c;
       },
       [](TWinControl*) { return TPoint{20, 5}; },
       [](TWinControl* C) {
         const Integer i = static_cast<TListBox*>(C)->GetItemIndex();
         return i < 0 ? std::string() : "item " + std::to_string(i);
       }},
      {"a track bar",
       [](TForm* Form, std::vector<std::string>& Log) {
         auto* c = new TTrackBar(Form);
         Placed(c, Form, 200, 32);
         c->SetMax(10);
         c->OnChange = [&Log](TObject*) { Log.push_back("track change"); };
         return c;
       },
       [](TWinControl* C) { return TPoint{C->GetWidth() - 12, C->GetHeight() / 2}; },
       [](TWinControl* C) {
         const Integer p = static_cast<TTrackBar*>(C)->GetPosition();
         return p == 0 ? std::string() : "position " + std::to_string(p);
       }},
      {"a page control's tab",
       [](TForm* Form, std::vector<std::string>&) {
         auto* c = new TPageControl(Form);
         Placed(c, Form, 200, 60);
         for (const char* caption : {"one", "two"}) {
           auto* sheet = new TTabSheet(c);
           sheet->SetPageControl(c);
           sheet->SetCaption(caption);
         }
         c->SetActivePageIndex(0);
         return c;
       },
       [](TWinControl* C) {
         RECT r{};
         SendMessage(C->Handle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
         return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
       },
       [](TWinControl* C) {
         return std::string(static_cast<TPageControl*>(C)->ActivePageIndex() == 1 ? "page two" : "");
       }},
      {"an edit",
       [](TForm* Form, std::vector<std::string>&) { return Placed(new TEdit(Form), Form, 180, 24); },
       [](TWinControl* C) { return TPoint{C->GetWidth() / 2, C->GetHeight() / 2}; },
       [](TWinControl* C) { return std::string(C->Focused() ? "focused" : ""); }},
  };
  return controls;
}

bool PressOn(const TPressed& APressed, TWinControl* AControl) {
  const TPoint p = AControl->ClientToScreen(APressed.At(AControl));
  return XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
}

// A press on a control of each window class while A refuses its value (with a box and without) does
// nothing: no list opens, no item is chosen, no thumb moves, no page shows, no handler runs, and the
// keys stay in A. Once A holds a value, the same press acts.
TEST_P(FieldValidationOnDesktop, APressWhileAFieldRefusesDoesNothingInAnyWindowClass) {
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const TPressed& pressed : PressedControls()) {
    SCOPED_TRACE(pressed.Name);
    Save->SetVisible(false);
    TWinControl* control = pressed.Make(Form, Log);
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
    for (const bool box : {false, true}) {
      SCOPED_TRACE(box ? "with a box" : "without a box");
      ASSERT_NO_FATAL_FAILURE(FocusA());
      Refuse(A, "A", box);
      A->SetText("");
      Boxes = 0;
      ASSERT_TRUE(PressOn(pressed, control));
      EXPECT_TRUE(PumpApplicationUntil([&] { return Log.size() >= (box ? 3u : 2u); }));
      PumpApplication(800);  // time for anything more to come
      EXPECT_EQ(Log, (box ? std::vector<std::string>{"A exit", "A box", "A enter"}
                          : std::vector<std::string>{"A exit", "A enter"}));
      EXPECT_EQ(pressed.Acted(control), "");
      ExpectKeysInA();
    }
    Log.clear();
    ASSERT_TRUE(PressOn(pressed, control));
    EXPECT_TRUE(PumpApplicationUntil([&] { return !pressed.Acted(control).empty(); }));
    Accept(A, "A");
    delete control;
    Save->SetVisible(true);
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
  }
}

// A's OnExit frees the control of each window class that the user presses, or takes it off the
// form: no freed memory is read (the instrumented build reports it), and the keys stay in A.
TEST_P(FieldValidationOnDesktop, AnExitThatTakesThePressedControlAwayKeepsTheKeysInTheForm) {
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const TPressed& pressed : PressedControls()) {
    for (const bool free : {true, false}) {
      SCOPED_TRACE(std::string(pressed.Name) + (free ? ", freed" : ", taken off the form"));
      Save->SetVisible(false);
      TWinControl* gone = pressed.Make(Form, Log);
      EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
      ASSERT_NO_FATAL_FAILURE(FocusA());
      TakeAwayInAsExit(gone, free);
      ASSERT_TRUE(PressOn(pressed, gone));
      EXPECT_TRUE(PumpApplicationUntil([&] { return Log.size() >= 2; }));
      EXPECT_TRUE(PumpApplicationUntil(QueueIdle));  // nothing more comes of the input: it is all taken in
      EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "A enter"}));
      ExpectKeysInA();
      Accept(A, "A");
      if (!free) delete gone;
      Save->SetVisible(true);
    }
  }
}

// Tab from A to the next edit when A's OnExit frees that edit, or takes it off the form: the keys
// stay in A.
TEST_P(FieldValidationOnDesktop, AnExitThatTakesTheNextControlAwayOnTabKeepsTheKeysInTheForm) {
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const bool free : {true, false}) {
    SCOPED_TRACE(free ? "freed" : "taken off the form");
    TEdit* next = AddEdit("C", 10, 100);
    next->SetTabOrder(A->GetTabOrder() + 1);
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
    ASSERT_NO_FATAL_FAILURE(FocusA());
    TakeAwayInAsExit(next, free);
    ASSERT_TRUE(XDoTool("key Tab"));
    EXPECT_TRUE(PumpApplicationUntil([&] { return Log.size() >= 2; }));
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));  // nothing more comes of the input: it is all taken in
    EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "A enter"}));
    ExpectKeysInA();
    Accept(A, "A");
    if (!free) delete next;
  }
}

TEST_P(FieldValidationOnDesktop, EditsFreedOnTheWayLeaveTheFormWorking) { ExpectEditsFreedOnTheWayLeaveTheFormWorking(); }

}  // namespace
