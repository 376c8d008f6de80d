// The parameters dialog as the operator meets it: read from its embedded description, shown
// modally, answered with the mouse and the keyboard, and what it hands to the measurement.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/Form8.h"
#include "app/measure/Measurement.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/Label.h"
#include "platform/rtl/CodePage.h"
#include "support/SurfacePpm.h"
#include "support/HeadlessForms.h"

namespace {

class Form8Test : public HeadlessFormsTest {
 protected:
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    Form8Unit.Initialization();
    Form = CreateForm<TForm8>(Application);
  }
  void TearDown() override {
    delete Form;
    Form8Unit.Finalization();
    HeadlessFormsTest::TearDown();
  }
  // Shows the dialog modally and runs Act once it is up; a dialog the action left open is closed
  // (as the window's close box would) so that the loop ends.
  TModalResult RunModal(const std::function<void()>& Act) {
    bool done = false;
    StillOpenAfterAct = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      if (!done && Form->Showing()) {
        done = true;
        Application->ProcessMessages();
        Act();
        Application->ProcessMessages();
        StillOpenAfterAct = Form->ModalResult() == mrNone;
      } else if (done && Form->ModalResult() == mrNone) {
        Form->Close();
      }
    };
    const TModalResult result = Form->ShowModal();
    Application->OnIdle = nullptr;
    return result;
  }
  void ClickOn(TControl* Control) {
    const POINT p = ScreenOf(Control, 8, Control->GetHeight() / 2);
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
  }

  // What the measurement and the report are handed; every field starts unlike the expected value.
  struct THanded {
    bool Filtering;
    Integer Back, Obol;
    bool Meta;
    Integer MetaLevel;
    const char *BackText, *ObolText, *MetaText;
  };
  void ExpectHanded(const THanded& E) {
    TMeasureSettings settings;
    settings.BackgroundFiltering = !E.Filtering;
    settings.MetaCorrection = !E.Meta;
    settings.BackSize = settings.ObolSize = settings.MetaSize = -7;
    Form->ReadMeasureSettings(settings);
    EXPECT_EQ(settings.BackgroundFiltering, E.Filtering);
    EXPECT_EQ(settings.BackSize, E.Back);
    EXPECT_EQ(settings.ObolSize, E.Obol);
    EXPECT_EQ(settings.MetaCorrection, E.Meta);
    EXPECT_EQ(settings.MetaSize, E.MetaLevel);
    TReportSettings report;
    report.BackgroundFiltering = !E.Filtering;
    report.MetaCorrection = !E.Meta;
    Form->ReadReportSettings(report);
    EXPECT_EQ(report.BackgroundFiltering, E.Filtering);
    EXPECT_EQ(report.MetaCorrection, E.Meta);
    EXPECT_EQ(report.BackSize, Utf8ToAnsi(E.BackText));
    EXPECT_EQ(report.ObolSize, Utf8ToAnsi(E.ObolText));
    EXPECT_EQ(report.MetaSize, Utf8ToAnsi(E.MetaText));
  }

  TForm8* Form = nullptr;
  bool StillOpenAfterAct = false;
};
}  // namespace

TEST_F(Form8Test, BuiltFromItsDescriptionInOrder) {
  EXPECT_EQ(Form->Caption(), Utf8ToAnsi("Параметры измерений"));
  EXPECT_EQ(Form->GetBorderStyle(), bsDialog);
  EXPECT_EQ(Form->GetPosition(), poMainFormCenter);
  EXPECT_EQ(Form->ClientWidth(), 257);
  EXPECT_EQ(Form->ClientHeight(), 306);
  EXPECT_EQ(Form->Font()->GetName(), "Tahoma");
  EXPECT_EQ(Form->Font()->GetHeight(), -11);

  struct Expected {
    TComponent* Component;
    const char* Name;
    const char* Class;
    TWinControl* Parent;
    TRect Bounds;  // empty: placed by us
    const char* Caption;
  };
  const std::vector<Expected> table = {
      {Form->BOk, "BOk", "TButton", Form, Bounds(51, 270, 75, 25), "OK"},
      {Form->BNo, "BNo", "TButton", Form, Bounds(132, 270, 75, 25), "Отмена"},
      {Form->GroupBox1, "GroupBox1", "TGroupBox", Form, Bounds(8, 95, 241, 62), " Коррекция области среза "},
      {Form->Label12, "Label12", "TLabel", Form->GroupBox1, TRect{}, "Размер оболочек:"},
      {Form->ObolSize, "ObolSize", "TComboBox", Form->GroupBox1, TRect{}, nullptr},
      {Form->GroupBox2, "GroupBox2", "TGroupBox", Form, Bounds(8, 163, 241, 82), " Метадиния "},
      {Form->Label1, "Label1", "TLabel", Form->GroupBox2, TRect{}, "Уровень метадинии:"},
      {Form->MetaSize, "MetaSize", "TComboBox", Form->GroupBox2, TRect{}, nullptr},
      {Form->MetaCorrection, "MetaCorrection", "TCheckBox", Form->GroupBox2, TRect{}, "Удалять проявления метадинии"},
      {Form->GroupBox3, "GroupBox3", "TGroupBox", Form, Bounds(8, 8, 241, 81), " Фильтрация фона "},
      {Form->Label2, "Label2", "TLabel", Form->GroupBox3, TRect{}, "Засорённость:"},
      {Form->BackSize, "BackSize", "TComboBox", Form->GroupBox3, TRect{}, nullptr},
      {Form->BackgroundFiltering, "BackgroundFiltering", "TCheckBox", Form->GroupBox3, TRect{},
       "Выполнять фильтрацию фона"},
  };
  ASSERT_EQ(Form->ComponentCount(), static_cast<Integer>(table.size()));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Expected& e = table[i];
    SCOPED_TRACE(e.Name);
    ASSERT_NE(e.Component, nullptr);
    EXPECT_EQ(Form->Components(static_cast<Integer>(i)), e.Component);
    EXPECT_EQ(e.Component->Name(), e.Name);
    EXPECT_EQ(e.Component->ClassName(), e.Class);
    auto* control = static_cast<TControl*>(e.Component);
    EXPECT_EQ(control->Parent(), e.Parent);
    if (e.Bounds.right != 0) {
      const TRect r = control->BoundsRect();
      EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
                (std::vector<LONG>{e.Bounds.left, e.Bounds.top, e.Bounds.right, e.Bounds.bottom}));
    }
    if (e.Caption != nullptr) { EXPECT_EQ(control->Caption(), Utf8ToAnsi(e.Caption)); }
    EXPECT_EQ(control->Font()->GetName(), "Tahoma");
    EXPECT_EQ(control->Font()->GetHeight(), -11);
    EXPECT_TRUE(control->GetEnabled());
  }
  // Everything placed inside a box lies within it.
  for (TGroupBox* box : {Form->GroupBox1, Form->GroupBox2, Form->GroupBox3})
    for (Integer i = 0; i < box->ControlCount(); ++i) {
      const TRect r = box->Controls(i)->BoundsRect();
      EXPECT_GE(r.left, 2);
      EXPECT_GE(r.top, 14);  // below the caption
      EXPECT_LE(r.right, box->ClientWidth() - 2);
      EXPECT_LE(r.bottom, box->ClientHeight() - 2);
    }

  EXPECT_TRUE(Form->BOk->GetDefault());
  EXPECT_EQ(Form->BOk->GetModalResult(), mrOk);
  EXPECT_EQ(Form->BNo->GetModalResult(), mrCancel);
  EXPECT_FALSE(Form->BOk->GetCancel());
  EXPECT_TRUE(Form->BNo->GetCancel());  // Esc cancels

  // At start both options are on and every list stands on its middle item.
  const std::vector<std::pair<TComboBox*, std::vector<const char*>>> lists = {
      {Form->ObolSize, {"Небольшой", "Средний", "Большой"}},
      {Form->MetaSize, {"Небольшой", "Средний", "Большой"}},
      {Form->BackSize, {"Небольшая", "Средняя", "Большая"}},
  };
  for (const auto& [list, items] : lists) {
    SCOPED_TRACE(list->Name().c_str());
    EXPECT_EQ(list->GetStyle(), csDropDownList);
    ASSERT_EQ(list->Items()->Count(), 3);
    for (Integer i = 0; i < 3; ++i) EXPECT_EQ(list->Items()->Strings(i), Utf8ToAnsi(items[static_cast<std::size_t>(i)]));
    EXPECT_EQ(list->GetItemIndex(), 1);
  }
  EXPECT_TRUE(Form->BackgroundFiltering->GetChecked());
  EXPECT_TRUE(Form->MetaCorrection->GetChecked());

  ExpectHanded({true, 1, 1, true, 1, "Средняя", "Средний", "Средний"});
}

TEST_F(Form8Test, AnsweredWithKeysAndClicks) {
  struct Case {
    const char* Name;
    std::function<void()> Act;
    TModalResult Expected;
    bool LeftOpen;  // the action itself did not close the dialog
  };
  // One dialog shown again and again, as the program does: a button focused in one showing does
  // not take Enter in the next.
  const std::vector<Case> cases = {
      {"Enter presses OK", [] { Host().PressKey(VK_RETURN); }, mrOk, false},
      {"a click on OK", [&] { ClickOn(Form->BOk); }, mrOk, false},
      {"a click on Отмена", [&] { ClickOn(Form->BNo); }, mrCancel, false},
      {"Enter after a click on Отмена", [] { Host().PressKey(VK_RETURN); }, mrOk, false},
      {"Space on the focused Отмена", [&] {
         Form->BNo->SetFocus();
         Host().PressKey(VK_SPACE);
       }, mrCancel, false},
      {"Esc", [] { Host().PressKey(VK_ESCAPE); }, mrCancel, false},
      {"Enter after Esc", [] { Host().PressKey(VK_RETURN); }, mrOk, false},
      {"Esc on an open list closes the list only", [&] {
         Form->BackSize->SetFocus();
         Host().PressKey(VK_F1 + 3);  // F4
         Application->ProcessMessages();
         Host().PressKey(VK_ESCAPE);
       }, mrCancel, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RunModal(c.Act), c.Expected);
    EXPECT_EQ(StillOpenAfterAct, c.LeftOpen);
    EXPECT_FALSE(Form->Showing());
  }
}

TEST_F(Form8Test, CheckBoxesGreyOutTheirListsAndSettingsPersist) {
  // First showing: both options switched off by the mouse, each list moved by the keyboard.
  EXPECT_EQ(RunModal([&] {
              Form->BackSize->SetFocus();
              Host().TypeText(Utf8ToAnsi("Б"));  // the item that starts with the letter typed: Большая
              Application->ProcessMessages();
              Form->ObolSize->SetFocus();
              Host().PressKey(VK_UP);  // Средний -> Небольшой
              Application->ProcessMessages();
              ClickOn(Form->BackgroundFiltering);
              ClickOn(Form->MetaCorrection);
              Host().PressKey(VK_RETURN);
            }),
            mrOk);
  EXPECT_FALSE(Form->BackgroundFiltering->GetChecked());
  EXPECT_FALSE(Form->BackSize->GetEnabled());
  EXPECT_FALSE(Form->Label2->GetEnabled());
  EXPECT_FALSE(Form->MetaCorrection->GetChecked());
  EXPECT_FALSE(Form->MetaSize->GetEnabled());
  EXPECT_FALSE(Form->Label1->GetEnabled());
  EXPECT_TRUE(Form->ObolSize->GetEnabled());
  EXPECT_TRUE(Form->Label12->GetEnabled());

  ExpectHanded({false, 2, 0, false, 1, "Большая", "Небольшой", "Средний"});

  // The next showing offers the same choices; the space bar on a focused box switches it back on.
  EXPECT_EQ(RunModal([&] {
              EXPECT_FALSE(Form->BackgroundFiltering->GetChecked());
              EXPECT_EQ(Form->BackSize->GetItemIndex(), 2);
              EXPECT_EQ(Form->ObolSize->GetItemIndex(), 0);
              Form->MetaCorrection->SetFocus();
              Host().PressKey(VK_SPACE);
              Application->ProcessMessages();
              Form->BOk->SetFocus();
              Host().PressKey(VK_RETURN);
            }),
            mrOk);
  EXPECT_TRUE(Form->MetaCorrection->GetChecked());
  EXPECT_TRUE(Form->MetaSize->GetEnabled());
  EXPECT_TRUE(Form->Label1->GetEnabled());
  EXPECT_FALSE(Form->BackSize->GetEnabled());
  ExpectHanded({false, 2, 0, true, 1, "Большая", "Небольшой", "Средний"});
}

namespace {
// The surface's pixels (0x00RRGGBB) inside a control, counted when Pick says so.
int CountIn(const TSurfaceView& View, TForm* Form, TControl* Control, const std::function<bool(Cardinal)>& Pick) {
  const POINT origin = Control->ClientToScreen(TPoint{0, 0});
  int n = 0;
  for (int y = 0; y < Control->GetHeight(); ++y)
    for (int x = 0; x < Control->GetWidth(); ++x) {
      const int wx = origin.x - Form->GetLeft() + x, wy = origin.y - Form->GetTop() + y;
      if (wx >= 0 && wy >= 0 && wx < View.Width && wy < View.Height && Pick(View.Pixels[wy * View.Stride + wx])) ++n;
    }
  return n;
}
bool IsDark(Cardinal P) { return ((P >> 16) & 0xFF) < 0x40 && ((P >> 8) & 0xFF) < 0x40 && (P & 0xFF) < 0x40; }

}  // namespace

// The dialog as shown: black label text while an option is on, greyed text once it is off. With
// VLET_RENDER_DIR set, both states are kept there (Form8.ppm, Form8Off.ppm) for a look by eye.
TEST_F(Form8Test, PaintsEnabledAndGreyedLists) {
  const char* dir = std::getenv("VLET_RENDER_DIR");
  RunModal([&] {
    TSurfaceView view;
    ASSERT_TRUE(Host().Surface(Form->Handle(), view));
    EXPECT_EQ(view.Width, Form->GetWidth());
    EXPECT_GT(CountIn(view, Form, Form->Label2, IsDark), 20);
    EXPECT_GT(CountIn(view, Form, Form->Label1, IsDark), 20);
    if (dir != nullptr) SaveSurfacePpm(view, std::string(dir) + "/Form8.ppm");

    ClickOn(Form->BackgroundFiltering);
    Form->Update();
    Application->ProcessMessages();
    ASSERT_TRUE(Host().Surface(Form->Handle(), view));
    EXPECT_EQ(CountIn(view, Form, Form->Label2, IsDark), 0);
    EXPECT_GT(CountIn(view, Form, Form->Label1, IsDark), 20);
    if (dir != nullptr) SaveSurfacePpm(view, std::string(dir) + "/Form8Off.ppm");
    ClickOn(Form->BNo);
  });
  EXPECT_FALSE(Form->BackgroundFiltering->GetChecked());  // the dialog's controls keep the change
}
