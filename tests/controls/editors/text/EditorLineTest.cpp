// The line of every editor of text shows whole, as the platform's edit shows it with the same font:
// underscores, descenders and a standard mask's blanks included, focused or not.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/combo/ComboBox.h"
#include "controls/editors/formats/FormatsUnit.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/popupedit/PopupEdit.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Edit.h"
#include "platform/ui/VirtualKeys.h"

namespace {

const char* const kEditorLineText = "a_b_c gjpq";

class EditorLineTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    EnsureEditorsResources();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(20, 20, 400, 260);
    // The focus waits on an edit of its own while nothing is focused on purpose.
    auto* parking = new TEdit(Form.get());
    parking->SetParent(Form.get());
    parking->SetBounds(200, 180, 80, 21);
    parking->SetTabOrder(0);
    Reference = new TEdit(Form.get());
    Reference->SetParent(Form.get());
    Reference->SetBounds(200, 10, 160, 21);
    Text = Add<TuiTextEdit>(10);
    Mask = Add<TuiMaskEdit>(50);
    Mask->GetProperties()->SetEditMask("!00/00/0000;1;_");
    Combo = Add<TuiComboBox>(90);
    Popup = Add<TuiPopupEdit>(130);
    for (TuiCustomTextEdit* e : std::initializer_list<TuiCustomTextEdit*>{Text, Combo, Popup}) e->SetText(kEditorLineText);
    // The pointer off the form: a hot editor draws otherwise.
    Host().MoveMouse(0, 0);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    Form.reset();
    DoneFormatsUnit();
    EditorsTest::TearDown();
  }
  template <class T>
  T* Add(int ATop) {
    auto* e = new T(Form.get());
    e->SetParent(Form.get());
    e->SetBounds(10, ATop, 160, 21);
    return e;
  }

  // Dark pixels in each row of a client rectangle of AControl, the empty rows at both ends left out.
  std::vector<int> InkRows(TControl* AControl, const TRect& R) {
    std::vector<int> rows;
    for (int y = R.top; y < R.bottom; ++y) {
      int ink = 0;
      for (int x = R.left; x < R.right; ++x) {
        const POINT p = ScreenOf(AControl, x, y);
        RECT form{};
        GetWindowRect(Form->Handle(), &form);
        const COLORREF c = Host().Pixel(Form->Handle(), p.x - form.left, p.y - form.top);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++ink;
      }
      rows.push_back(ink);
    }
    while (!rows.empty() && rows.back() == 0) rows.pop_back();
    while (!rows.empty() && rows.front() == 0) rows.erase(rows.begin());
    return rows;
  }
  // The text line of the platform's edit showing AText.
  std::vector<int> ReferenceLine(const AnsiString& AText) {
    Reference->SetText(AText);
    Host().ProcessMessages();
    return InkRows(Reference, TRect{0, 0, Reference->ClientWidth(), Reference->ClientHeight()});
  }
  // The text line an editor shows: inside its border, the columns of its inner edit.
  std::vector<int> EditorLine(TuiCustomTextEdit* AEditor) {
    const TRect area = AEditor->ViewInfo()->InnerArea;
    TWinControl* inner = AEditor->InnerTextEdit()->HostedControl();
    return InkRows(AEditor, TRect{std::max(inner->GetLeft(), area.left), area.top,
                                  std::min(inner->GetLeft() + inner->GetWidth(), area.right), area.bottom});
  }
  // Focuses AEditor with its caret after the text and hidden (it blinks).
  void FocusAtEnd(TuiCustomTextEdit* AEditor) {
    AEditor->SetFocus();
    Host().ProcessMessages();
    Host().PressKey(VK_END);
    Host().ProcessMessages();
    HideCaret(AEditor->InnerTextEdit()->HostedControl()->Handle());
    Host().ProcessMessages();
  }

  std::unique_ptr<TForm> Form;
  TEdit* Reference = nullptr;
  TuiTextEdit* Text = nullptr;
  TuiMaskEdit* Mask = nullptr;
  TuiComboBox* Combo = nullptr;
  TuiPopupEdit* Popup = nullptr;
};

TEST_F(EditorLineTest, EveryEditorShowsItsWholeLineFocusedOrNot) {
  ASSERT_EQ(Text->InnerTextEdit()->HostedControl()->Font()->GetName(), Reference->Font()->GetName());
  ASSERT_EQ(Text->InnerTextEdit()->HostedControl()->Font()->GetHeight(), Reference->Font()->GetHeight());
  const std::vector<int> line = ReferenceLine(kEditorLineText);
  ASSERT_GT(line.size(), 6u);
  const struct {
    const char* Name;
    TuiCustomTextEdit* Editor;
  } editors[] = {{"text", Text}, {"combo box", Combo}, {"popup edit", Popup}};
  for (const auto& e : editors) EXPECT_EQ(EditorLine(e.Editor), line) << e.Name << " unfocused";
  SaveFormPicture(Form.get(), "editor-lines-unfocused");
  for (const auto& e : editors) {
    FocusAtEnd(e.Editor);
    EXPECT_EQ(EditorLine(e.Editor), line) << e.Name << " focused";
    SaveFormPicture(Form.get(), (std::string("editor-line-focused-") + e.Name).c_str());
  }
  // A focused standard mask shows its blanks, and so as many places as remain.
  FocusAtEnd(Mask);
  const AnsiString blanks = Mask->InnerTextEdit()->HostedControl()->GetText();
  EXPECT_EQ(blanks.find('_'), 0u) << blanks;
  EXPECT_EQ(EditorLine(Mask), ReferenceLine(blanks));
  SaveFormPicture(Form.get(), "editor-line-focused-mask");
}

}  // namespace
