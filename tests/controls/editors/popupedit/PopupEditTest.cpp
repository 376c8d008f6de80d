// The popup edit hosting a control of the application: lifted into the popup and given back with
// its parent, alignment, bounds and visibility, a form shown without its frame, the circular
// reference refused, a freed or replaced control, its home freed while open, the editor freed while open, properties changed
// while open, a character typed into a closed editor reaching the hosted control, and the keys that
// close the popup from a hosted control.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorsFixture.h"
#include "controls/editors/EditErrors.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/popupedit/PopupEdit.h"
#include "controls/framework/base/ControlSupport.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Panel.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/VirtualKeys.h"
#include "popupedit/PopupEditForm.h"

namespace {

class PopupEditTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    EnsureEditorsResources();
    SetWorkAreaProvider([this](const TPoint&) { return WorkArea; });
    Edit = MakePopupEditForm(Form);
    Edit->GetProperties()->OnPopupClosed = [this](TObject*, TuiPopupCloseReason AReason) { Reasons.push_back(AReason); };
    Holder = new TPanel(Form.get());
    Holder->SetParent(Form.get());
    Holder->SetBounds(200, 150, 260, 200);
    Panel = new TPanel(Form.get());
    Panel->SetParent(Holder);
    Panel->SetAlign(alBottom);
    Panel->SetHeight(70);
    Panel->SetVisible(false);
    Inner = new TEdit(Form.get());
    Inner->SetParent(Panel);
    Inner->SetBounds(5, 5, 100, 20);
    Form->Show();
    Host().ProcessMessages();
  }
  void TearDown() override {
    Application->OnException = [](TObject*, Exception&) {};
    Form.reset();
    Application->OnException = nullptr;
    SetWorkAreaProvider(nullptr);
    EditorsTest::TearDown();
  }
  void Open() {
    Edit->SetFocus();
    Host().ProcessMessages();
    Edit->ChangeDropDownState(true);
    Host().ProcessMessages();
  }
  void Close() {
    Edit->ChangeDropDownState(false);
    Host().ProcessMessages();
  }
  bool Shown() { return Edit->HasOpenPopup(); }
  // The hosted control is back where it was, hidden.
  void ExpectPanelHome(const TRect& ABounds) {
    EXPECT_EQ(Panel->Parent(), Holder);
    EXPECT_EQ(Panel->GetAlign(), alBottom);
    EXPECT_FALSE(Panel->GetVisible());
    const TRect r = Panel->BoundsRect();
    EXPECT_TRUE(r.left == ABounds.left && r.top == ABounds.top && r.right == ABounds.right &&
                r.bottom == ABounds.bottom);
  }

  TRect WorkArea{0, 0, 1024, 768};
  std::unique_ptr<TForm> Form;
  TuiPopupEdit* Edit = nullptr;
  TPanel* Holder = nullptr;
  TPanel* Panel = nullptr;
  TEdit* Inner = nullptr;
  std::vector<TuiPopupCloseReason> Reasons;
};

TEST_F(PopupEditTest, AHiddenPanelFillsThePopupAndComesBackHidden) {
  const TRect home = Panel->BoundsRect();
  Edit->GetProperties()->SetPopupControl(Panel);
  Open();
  ASSERT_TRUE(Shown());
  TuiCustomEditPopupWindow* popup = Edit->PopupWindow();
  EXPECT_EQ(popup->ClassType(), TuiPopupEditPopupWindow::StaticClass());
  EXPECT_EQ(Panel->Parent(), popup);
  EXPECT_TRUE(Panel->GetVisible());
  EXPECT_EQ(Panel->GetAlign(), alClient);
  const TRect inner = popup->EditViewInfo()->InnerArea;
  EXPECT_EQ(Panel->GetLeft(), inner.left);
  EXPECT_EQ(Panel->GetWidth(), inner.right - inner.left);
  EXPECT_EQ(Panel->GetHeight(), inner.bottom - inner.top);
  EXPECT_TRUE(Inner->Focused()) << "the popup takes the focus for its control";
  EXPECT_GE(popup->GetWidth(), 100);
  Close();
  ExpectPanelHome(home);
  EXPECT_EQ(Reasons, std::vector<TuiPopupCloseReason>{pcrOther});
}

TEST_F(PopupEditTest, AFormShowsWithoutItsFrameAndGetsItBack) {
  auto other = std::make_unique<TForm>(nullptr);
  other->SetBorderStyle(bsSizeable);
  other->SetBounds(600, 100, 200, 150);
  Edit->GetProperties()->SetPopupControl(other.get());
  Open();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(other->GetBorderStyle(), bsNone);
  EXPECT_EQ(other->Parent(), Edit->PopupWindow());
  Close();
  EXPECT_EQ(other->GetBorderStyle(), bsSizeable);
  EXPECT_EQ(other->Parent(), nullptr);
  EXPECT_FALSE(other->GetVisible());
  Edit->GetProperties()->SetPopupControl(nullptr);
}

TEST_F(PopupEditTest, ACircularReferenceIsRefused) {
  for (TControl* circular : {static_cast<TControl*>(Form.get()), static_cast<TControl*>(Edit),
                             static_cast<TControl*>(Edit->PopupWindow())}) {
    Edit->GetProperties()->SetPopupControl(circular);
    Edit->SetFocus();
    try {
      Edit->ChangeDropDownState(true);
      ADD_FAILURE() << "no error";
    } catch (const EuiEditError& e) {
      EXPECT_EQ(AnsiToUtf8(e.Message()), "Кольцевые ссылки запрещены");
    }
    Host().ProcessMessages();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Edit->PopupInitialized());
  }
  EXPECT_EQ(Edit->Parent(), Form.get()) << "nothing moved";
  Edit->GetProperties()->SetPopupControl(nullptr);
}

TEST_F(PopupEditTest, AFreedControlLeavesNothingToShow) {
  Edit->GetProperties()->SetPopupControl(Panel);
  delete Panel;
  Panel = nullptr;
  EXPECT_EQ(Edit->GetProperties()->GetPopupControl(), nullptr);
  int releases = 0;
  Edit->GetProperties()->OnReleasePopup = [&](TObject*) { ++releases; };
  Open();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(releases, 1) << "the request was released at once";
}

TEST_F(PopupEditTest, AReplacedAndFreedControlLeavesTheNewOne) {
  auto* second = new TPanel(Form.get());
  second->SetParent(Holder);
  second->SetBounds(0, 0, 120, 90);
  Edit->GetProperties()->SetPopupControl(Panel);
  Edit->GetProperties()->SetPopupControl(second);
  delete Panel;
  Panel = nullptr;
  EXPECT_EQ(Edit->GetProperties()->GetPopupControl(), second);
  Open();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(second->Parent(), Edit->PopupWindow());
  Close();
  EXPECT_EQ(second->Parent(), Holder);
}

TEST_F(PopupEditTest, DestroyingTheEditorWhileOpenGivesTheControlBack) {
  const TRect home = Panel->BoundsRect();
  Edit->GetProperties()->SetPopupControl(Panel);
  Open();
  ASSERT_TRUE(Shown());
  delete Edit;
  Edit = nullptr;
  ExpectPanelHome(home);
  Host().ProcessMessages();
}

// The control's home freed while the control is in the popup: closing leaves the control without a
// parent, not in the freed one, and it opens and closes again from there.
TEST_F(PopupEditTest, AHomeFreedWhileOpenLeavesTheControlWithoutAParent) {
  Edit->GetProperties()->SetPopupControl(Panel);
  Open();
  ASSERT_TRUE(Shown());
  delete Holder;
  Holder = nullptr;
  Close();
  EXPECT_EQ(Panel->Parent(), nullptr);
  EXPECT_EQ(Panel->GetAlign(), alBottom);
  EXPECT_FALSE(Panel->GetVisible());
  Open();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Panel->Parent(), Edit->PopupWindow());
  Close();
  EXPECT_EQ(Panel->Parent(), nullptr);
  EXPECT_EQ(Reasons.size(), 2u);
}

// Properties changed while the popup is shown set it up again: the control still goes back to
// where it was before the popup, not into the popup.
TEST_F(PopupEditTest, PropertiesChangedWhileOpenStillGiveTheControlBack) {
  const TRect home = Panel->BoundsRect();
  Edit->GetProperties()->SetPopupControl(Panel);
  Open();
  ASSERT_TRUE(Shown());
  Edit->GetProperties()->SetPopupClientEdge(true);
  Host().ProcessMessages();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Panel->Parent(), Edit->PopupWindow());
  Close();
  ExpectPanelHome(home);
}

// Replacing the control of a shown popup closes the popup first, returning the old control.
TEST_F(PopupEditTest, ReplacingTheControlWhileOpenReturnsTheOldOne) {
  const TRect home = Panel->BoundsRect();
  auto* second = new TPanel(Form.get());
  second->SetParent(Holder);
  second->SetBounds(0, 0, 120, 90);
  Edit->GetProperties()->SetPopupControl(Panel);
  Open();
  ASSERT_TRUE(Shown());
  Edit->GetProperties()->SetPopupControl(second);
  EXPECT_FALSE(Shown());
  ExpectPanelHome(home);
  EXPECT_EQ(Reasons, std::vector<TuiPopupCloseReason>{pcrOther});
  Open();
  EXPECT_EQ(second->Parent(), Edit->PopupWindow());
  EXPECT_EQ(Panel->Parent(), Holder);
}

TEST_F(PopupEditTest, ATypedCharacterOpensThePopupAndReachesItsControl) {
  Edit->GetProperties()->SetPopupControl(Panel);
  Edit->SetFocus();
  Host().ProcessMessages();
  Host().TypeText("x");
  Host().ProcessMessages();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Inner->GetText(), "x") << "the character went on to the popup's focused control";
  EXPECT_EQ(Edit->GetText(), "") << "not to the editor";
}

// A host starting an in-place popup edit by a typed character: the popup opens at once and the
// character goes on to the hosted control.
TEST_F(PopupEditTest, AnInPlaceEditorStartedByAKeyPassesTheKeyIntoThePopup) {
  auto* edit = static_cast<TuiPopupEdit*>(TuiCustomEdit::CreateInPlace(TuiPopupEdit::StaticClass(), Form.get()));
  edit->SetParent(Form.get());
  edit->SetBounds(20, 60, 150, 21);
  edit->PopupWindow()->RunsModal = false;
  edit->GetProperties()->SetPopupControl(Panel);
  Host().ProcessMessages();
  TuiCustomEditData* data = nullptr;
  edit->StartInplaceEditingByKey('k', data);
  Host().ProcessMessages();
  ASSERT_TRUE(edit->HasOpenPopup());
  EXPECT_EQ(Inner->GetText(), "k");
  EXPECT_EQ(edit->GetText(), "") << "the popup took the key, not the editor";
  EXPECT_TRUE(edit->EndInplaceEditing());
  EXPECT_FALSE(edit->HasOpenPopup());
  EXPECT_EQ(Panel->Parent(), Holder);
  delete data;
}

TEST_F(PopupEditTest, ClosingWithAReasonIsPosted) {
  Edit->GetProperties()->SetPopupControl(Panel);
  Open();
  ASSERT_TRUE(Shown());
  Edit->ClosePopupWithReason(nullptr, pcrAccept);
  EXPECT_TRUE(Shown());
  Host().ProcessMessages();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Reasons, std::vector<TuiPopupCloseReason>{pcrAccept});
}

// Enter and Escape close the popup when the focused control leaves them to the form, as a single
// line edit does; a memo keeps Enter for its line breaks.
TEST_F(PopupEditTest, EnterAndEscapeCloseThePopupUnlessTheFocusedControlTakesThem) {
  Edit->GetProperties()->SetPopupControl(Panel);
  for (const auto& [key, reason] : {std::pair{VK_ESCAPE, pcrCancel}, std::pair{VK_RETURN, pcrAccept}}) {
    Reasons.clear();
    Open();
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(Inner->Focused());
    Host().PressKey(key);
    Application->ProcessMessages();  // the application's loop hands dialog keys to the form
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Reasons, std::vector<TuiPopupCloseReason>{reason});
  }

  auto* memo = new TMemo(Form.get());
  memo->SetParent(Form.get());
  memo->SetVisible(false);
  memo->SetBounds(0, 0, 150, 80);
  Edit->GetProperties()->SetPopupControl(memo);
  Open();
  ASSERT_TRUE(memo->Focused());
  Host().TypeText("a");
  Host().PressKey(VK_RETURN);
  Host().TypeText("b");
  Application->ProcessMessages();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(memo->Lines()->Count(), 2) << "the memo took the line break";
}

TEST_F(PopupEditTest, ANewPopupEditOpensAtItsDefaultSize) {
  Edit->GetProperties()->SetPopupControl(Panel);
  Edit->GetProperties()->SetPopupAutoSize(false);
  Open();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Edit->PopupWindow()->GetWidth(), 250);
  EXPECT_EQ(Edit->PopupWindow()->GetHeight(), 200);
}

// What a user sees: the panel's colour fills the popup's client area under the editor, inside the
// popup's frame; the screen around both goes to $UI_TEST_PICTURES/popup_edit.bmp when that is set.
TEST_F(PopupEditTest, TheHostedPanelShowsInsideThePopupsFrame) {
  Panel->SetColor(clRed);
  Edit->GetProperties()->SetPopupControl(Panel);
  Edit->GetProperties()->SetPopupSysPanelStyle(true);
  Open();
  ASSERT_TRUE(Shown());
  TuiCustomEditPopupWindow* popup = Edit->PopupWindow();
  UpdateWindow(popup->Handle());
  Host().ProcessMessages();
  const TRect inner = popup->EditViewInfo()->InnerArea;
  const TPoint centre = popup->ClientToScreen(TPoint{(inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2});
  EXPECT_EQ(Host().ScreenPixel(centre.x, centre.y), RGB(255, 0, 0));
  const TPoint corner = popup->ClientToScreen(TPoint{0, 0});
  EXPECT_NE(Host().ScreenPixel(corner.x, corner.y), RGB(255, 0, 0)) << "the frame is the popup's own";
  TRect owner;
  Edit->GetPopupOwnerBounds(owner);
  EXPECT_EQ(popup->GetTop(), Form->ClientToScreen(TPoint{owner.left, owner.bottom}).y) << "opened under the editor";
  if (const char* dir = std::getenv("UI_TEST_PICTURES")) {
    const TRect area{Form->GetLeft(), Form->GetTop(), popup->GetLeft() + popup->GetWidth() + 10,
                     popup->GetTop() + popup->GetHeight() + 10};
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(area.right - area.left, area.bottom - area.top);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        b.Canvas()->SetPixel(x - area.left, y - area.top, TColor(Host().ScreenPixel(x, y)));
    b.SaveToFile(AnsiString(dir) + "/popup_edit.bmp");
  }
}

}  // namespace
