// The lookup list on its own in a form, made by lookup data that has a list class, moved and
// scrolled by the mouse on the headless host.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorsFixture.h"
#include "controls/editors/styles/EditStyle.h"
#include "controls/editors/text/TextEditLookupData.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Mouse.h"
#include "text/TextTestSupport.h"

namespace {

// The list keeps empty strings; a drop-down editor's list reads the texts from its editor.
class TTextListBox : public TuiCustomEditListBox {
 public:
  using TuiCustomEditListBox::TuiCustomEditListBox;
  void GetItemText(Integer AIndex, AnsiString& AText) override {
    AText = Editor->LookupProperties()->GetLookupItems()->Strings(AIndex);
  }
};

class TEditListLookupData : public TuiCustomTextEditLookupData {
 public:
  using TuiCustomTextEditLookupData::TuiCustomTextEditLookupData;
  TuiEditListBoxFactory ListClass() override {
    return [](TComponent* AOwner) { return new TTextListBox(AOwner); };
  }
};

class EditListBoxTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Styles = std::make_unique<TuiContainerStyles>(nullptr, TuiEditStyle::Factory());
    Styles->Style()->WriteColor(TColor(0xE0FFFF));
    Editor.Style = static_cast<TuiCustomEditStyle*>(Styles->Style());
    for (int i = 0; i < 30; ++i) Editor.Props.GetLookupItems()->Add("Item " + std::to_string(i));
    Data = std::make_unique<TEditListLookupData>(&Editor);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 320, 260);
    Form->Show();
    Data->InitList(Form.get());
    List = Data->List();
    // Away from its parent's origin.
    Data->SetListBounds(TRect{40, 30, 200, 170});
    Host().ProcessMessages();
  }
  void TearDown() override {
    Form.reset();
    Data.reset();
    Styles.reset();
    EditorsTest::TearDown();
  }
  TPoint ScreenOfItem(Integer AIndex) {
    const TRect r = List->ItemRect(AIndex);
    return List->ClientToScreen(TPoint{r.left + 10, (r.top + r.bottom) / 2});
  }
  TLookupHost Editor;
  std::unique_ptr<TuiContainerStyles> Styles;
  std::unique_ptr<TEditListLookupData> Data;
  std::unique_ptr<TForm> Form;
  TuiCustomEditListBox* List = nullptr;
};

TEST_F(EditListBoxTest, ThePreparedListShowsTheTextsInTheStyle) {
  ASSERT_NE(List, nullptr);
  EXPECT_EQ(Data->ListControl(), List);
  EXPECT_EQ(List->Parent(), Form.get());
  EXPECT_EQ(List->GetBorderStyle(), bsNone);
  EXPECT_EQ(List->Items()->Count(), 30);
  EXPECT_EQ(List->GetColor(), TColor(0xE0FFFF));
  List->Canvas()->SetFont(List->Font());
  EXPECT_EQ(List->ItemRect(1).bottom - List->ItemRect(1).top, List->Canvas()->TextHeight("Wg"));
  EXPECT_EQ(List->GetListHeight(3), 3 * List->GetRowHeight(-1));
  // Drawn: the item texts in black on the style's colour.
  UpdateWindow(List->Handle());
  Host().ProcessMessages();
  int ink = 0;
  const TRect r = List->ItemRect(0);
  for (int x = r.left; x < r.left + 40; ++x)
    for (int y = r.top; y < r.bottom; ++y) {
      const TPoint s = List->ClientToScreen(TPoint{x, y});
      ink += Host().ScreenPixel(s.x, s.y) == 0;
    }
  EXPECT_GT(ink, 0);
  if (const char* dir = std::getenv("UI_TEST_PICTURES")) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(320, 260);
    for (int y = 0; y < 260; ++y)
      for (int x = 0; x < 320; ++x) b.Canvas()->SetPixel(x, y, TColor(Host().Pixel(Form->Handle(), x, y)));
    b.SaveToFile(AnsiString(dir) + "/edit_list_box.bmp");
  }
}

TEST_F(EditListBoxTest, TheItemUnderTheMovingMouseIsSelected) {
  int changes = 0;
  List->OnSelectionChanged = [&](TObject* Sender) {
    ++changes;
    Data->ListItemIndexChanged(Sender);
  };
  const TPoint p = ScreenOfItem(3);
  Host().MoveMouse(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(List->GetItemIndex(), 3);
  EXPECT_EQ(Data->ListItemIndex(), 3);
  EXPECT_EQ(changes, 1);
  // Moving within the item changes nothing.
  Host().MoveMouse(p.x + 5, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(changes, 1);
  // Without hot tracking the mouse only points.
  List->HotTrack = false;
  const TPoint q = ScreenOfItem(5);
  Host().MoveMouse(q.x, q.y);
  Host().ProcessMessages();
  EXPECT_EQ(List->GetItemIndex(), 3);
}

TEST_F(EditListBoxTest, AWheelStepScrollsTheSystemsWheelLines) {
  ASSERT_NE(Mouse, nullptr);
  // The wheel goes to the focused window.
  List->SetFocus();
  Host().ProcessMessages();
  for (Integer lines : {3, 1, 5}) {
    Mouse->SetWheelScrollLines(lines);
    List->SetTopIndex(10);
    const TPoint c = List->ClientToScreen(TPoint{5, 5});
    Host().Wheel(c.x, c.y, -120);
    Host().ProcessMessages();
    EXPECT_EQ(List->TopIndex(), 10 + lines) << lines;
    Host().Wheel(c.x, c.y, 120);
    Host().ProcessMessages();
    EXPECT_EQ(List->TopIndex(), 10) << lines;
  }
  Mouse->SetWheelScrollLines(3);
}

TEST_F(EditListBoxTest, TheCountFollowsTheTexts) {
  Editor.Props.GetLookupItems()->Delete(0);
  Editor.Props.GetLookupItems()->Delete(0);
  Data->UpdateListCount();
  EXPECT_EQ(List->Items()->Count(), 28);
  Editor.Props.GetLookupItems()->Add("new");
  Data->UpdateListCount();
  EXPECT_EQ(List->Items()->Count(), 29);
  // The list keeps empty strings: what it shows comes from the lookup data.
  EXPECT_EQ(List->Items()->Strings(28), "");
}

TEST_F(EditListBoxTest, MouseOverTheListAwayFromItsParentsOrigin) {
  const TPoint inside = List->ClientToScreen(TPoint{100, 60});
  const TPoint outside = List->ClientToScreen(TPoint{-5, 10});
  EXPECT_TRUE(Data->IsMouseOverList(inside));
  EXPECT_FALSE(Data->IsMouseOverList(outside));
  // Inside the list's bounds taken as client coordinates, but below the list.
  const TPoint below = List->ClientToScreen(TPoint{45, List->GetClientRect().bottom + 20});
  EXPECT_FALSE(Data->IsMouseOverList(below));
}

TEST_F(EditListBoxTest, KeysMoveTheHighlightWhileTheListIsShown) {
  Data->SetCurrentKeyIndex(2);
  Data->StepCurrentKey(lsNext, false);
  // Shown list: only the highlight moves; the current item stays.
  EXPECT_EQ(Data->ListItemIndex(), 3);
  EXPECT_EQ(List->GetItemIndex(), 3);
  EXPECT_EQ(Data->CurrentKey(), 2);
  Editor.Props.SetImmediateUpdateText(true);
  Data->StepCurrentKey(lsNext, false);
  EXPECT_EQ(Data->CurrentKey(), 4);
  // Back to no item: the list scrolls to its top.
  List->SetTopIndex(20);
  Data->SetCurrentKeyIndex(-1);
  EXPECT_EQ(List->GetItemIndex(), -1);
  EXPECT_EQ(List->TopIndex(), 0);
}

TEST_F(EditListBoxTest, FocusRectangleOnlyForFixedLists) {
  EXPECT_FALSE(List->DrawsFocusRect());
  Editor.Props.Kind = tekFixedList;
  EXPECT_TRUE(List->DrawsFocusRect());
  Editor.Props.Kind = tekNoEdit;
  EXPECT_TRUE(List->DrawsFocusRect());
}

TEST_F(EditListBoxTest, AFreedListIsForgotten) {
  delete List;
  EXPECT_EQ(Data->List(), nullptr);
  Data->UpdateListCount();  // no list to update
  EXPECT_FALSE(Data->IsMouseOverList(TPoint{0, 0}));
}

}  // namespace
