// The standard controls draw in the control's Font (given on creation and on every change, the
// parent's font included) and in its Color and font colour.
#include <functional>
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "PixelScan.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Memo.h"
#include "platform/forms/RadioButton.h"
#include "platform/forms/StdCtrls.h"

namespace {

struct TKind {
  const char* Name;
  std::function<TWinControl*(TForm*)> Make;  // a control showing "WWWW"
  bool Coloured = true;  // push buttons keep the system's face and text colours
};

template <class T>
TWinControl* WithText(TForm* f) {
  auto* c = new T(f);
  c->SetText("WWWW");
  return c;
}
TWinControl* ListBoxOf(TForm* f) {
  auto* c = new TListBox(f);
  c->Items()->Add("WWWW");
  return c;
}
TWinControl* ComboOf(TForm* f, TComboBoxStyle style) {
  auto* c = new TComboBox(f);
  c->SetStyle(style);
  c->Items()->Add("WWWW");
  c->SetItemIndex(0);
  return c;
}

const TKind kKinds[] = {
    {"TEdit", WithText<TEdit>},
    {"TMemo", WithText<TMemo>},
    {"TListBox", ListBoxOf},
    {"TComboBox csDropDown", [](TForm* f) { return ComboOf(f, csDropDown); }},
    {"TComboBox csDropDownList", [](TForm* f) { return ComboOf(f, csDropDownList); }},
    {"TButton", WithText<TButton>, false},
    {"TCheckBox", WithText<TCheckBox>},
    {"TRadioButton", WithText<TRadioButton>},
};

bool IsRed(COLORREF p) { return GetRValue(p) > 0xC0 && GetGValue(p) < 0x40 && GetBValue(p) < 0x40; }
const COLORREF kYellow = RGB(255, 255, 0);

class StdCtrlsFontColorTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(40, 40, 620, 80);
    form->Show();
  }
  TWinControl* Place(const TKind& kind, int left) {
    TWinControl* c = kind.Make(form);
    c->SetBounds(left, 10, 290, 60);
    c->SetParent(form);
    Application->ProcessMessages();
    return c;
  }
  TPixelBox Ink(TWinControl* c, const std::function<bool(COLORREF)>& match) {
    Application->ProcessMessages();
    // Inside the frame, left of a combo box's arrow.
    const TRect r = c->BoundsRect();
    return FindPixels(Host(), form->Handle(), RECT{r.left + 3, r.top + 3, r.right - 30, r.bottom - 3}, match);
  }
  static int Width(const TPixelBox& b) { return b.Empty() ? 0 : b.Right - b.Left + 1; }
  TForm* form = nullptr;
};

TEST_F(StdCtrlsFontColorTest, FontOnCreationAndChangeAndColours) {
  for (const TKind& kind : kKinds) {
    SCOPED_TRACE(kind.Name);
    form->Font()->SetSize(8);
    TWinControl* small = Place(kind, 10);
    const int w8 = Width(Ink(small, IsInk));
    ASSERT_GT(w8, 20);

    // The parent's font reaches a window that exists.
    form->Font()->SetSize(24);
    const int w24 = Width(Ink(small, IsInk));
    EXPECT_GT(w24, 2 * w8);

    // A control made with a big font draws big from the start.
    auto* big = kind.Make(form);
    big->Font()->SetSize(24);
    big->SetBounds(320, 10, 290, 60);
    big->SetParent(form);
    EXPECT_NEAR(Width(Ink(big, IsInk)), w24, 2);

    // Color and the font's colour.
    if (!kind.Coloured) {
      delete small;
      delete big;
      continue;
    }
    small->Font()->SetColor(clRed);
    small->SetColor(clYellow);
    EXPECT_NEAR(Width(Ink(small, IsRed)), w24, 2);
    EXPECT_GT(Ink(small, IsColor(kYellow)).Count, 100);
    delete small;
    delete big;
  }
}

TEST_F(StdCtrlsFontColorTest, DisabledTextStaysGrey) {
  auto* edit = new TEdit(form);
  edit->SetText("WWWW");
  edit->Font()->SetColor(clRed);
  edit->SetBounds(10, 10, 290, 60);
  edit->SetParent(form);
  edit->SetEnabled(false);
  EXPECT_TRUE(Ink(edit, IsRed).Empty());
  EXPECT_FALSE(Ink(edit, IsColor(GetSysColor(COLOR_GRAYTEXT))).Empty());
}

}  // namespace
