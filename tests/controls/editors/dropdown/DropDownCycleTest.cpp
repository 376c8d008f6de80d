// The drop-down cycle as a user drives it: the toggle keys, Enter and Esc, Tab, typing, the button,
// the wheel and a click on a fixed list's text; what each closing commits, the user's popup size,
// hints, a queued opening when in-place editing ends, and a refused value on closing.
#include <gtest/gtest.h>

#include "DropDownFixture.h"
#include "platform/forms/Clipbrd.h"
#include "platform/rtl/NumberText.h"
#include "platform/ui/VirtualKeys.h"

// Runs a list-backed drop-down editor through whole open and close cycles with simulated keys,
// mouse and messages. An opening has two steps: the request fires OnInitPopup at once, and the
// popup shows when the posted message is processed, so the tests pump messages before they look at
// it. Each way of closing is then judged by the editor's text and by the reasons the fixture
// collects in Reasons. In-place editors are built inside their tests and pass their state between
// activations through an edit data object.
DEFINE_METACLASS(TListLookupData)
DEFINE_METACLASS(TListDropDownProperties)
DEFINE_METACLASS(TListDropDownEdit)

namespace {

using DropDownCycleTest = DropDownTest;

TEST_F(DropDownCycleTest, TheOpeningIsPostedAndAQueuedOneIsNotDoubled) {
  Focus(Edit);
  int inits = 0;
  Edit->Props()->OnInitPopup = [&](TObject*) { ++inits; };
  Edit->ChangeDropDownState(true);
  EXPECT_FALSE(Shown()) << "DropDown returns before the popup shows";
  // The first request is still queued here, so this one must neither fire OnInitPopup again nor
  // post a second opening. That is why the count stays at 1.
  Edit->ChangeDropDownState(true);
  Host().ProcessMessages();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(inits, 1);
  ASSERT_NE(Edit->List(), nullptr);
  EXPECT_EQ(Edit->List()->Parent(), Edit->PopupWindow()) << "the lookup list lives in the popup";
  Edit->ChangeDropDownState(false);
  // Unlike the opening, the closing takes effect within the call, so no messages are pumped before
  // the check.
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Reasons, std::vector<TuiPopupCloseReason>{pcrOther});
}

TEST_F(DropDownCycleTest, F4CommitsTheListAndEscapeDoesNot) {
  Focus(Edit);
  Press(VK_F4);
  ASSERT_TRUE(Shown());
  Highlight(1);
  // The same key that opened the popup closes it with pcrToggle, which takes the highlighted row:
  // index 1 gives "two".
  Press(VK_F4);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Edit->GetText(), "two");
  PressWith(VK_MENU, VK_DOWN);
  ASSERT_TRUE(Shown()) << "Alt+Down toggles too";
  Highlight(3);
  Press(VK_ESCAPE);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Edit->GetText(), "two") << "Esc discards the list's selection";
  EXPECT_EQ(Reasons, (std::vector<TuiPopupCloseReason>{pcrToggle, pcrCancel}));
}

TEST_F(DropDownCycleTest, EnterAcceptsUnlessEditingIsRefused) {
  Focus(Edit);
  bool allow = false;
  // The handler reads the local flag through a reference, so changing the flag later switches the
  // answer without setting a new handler.
  Edit->OnEditing = [&](TObject*, bool& CanEdit) { CanEdit = allow; };
  Open();
  Highlight(0);
  // With editing refused, Enter still closes the popup, but the reason becomes pcrCancel instead
  // of pcrAccept and the text stays empty.
  Press(VK_RETURN);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Edit->GetText(), "") << "refused: nothing taken";
  allow = true;
  Open();
  Highlight(2);
  Press(VK_RETURN);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Edit->GetText(), "three");
  EXPECT_EQ(Reasons, (std::vector<TuiPopupCloseReason>{pcrCancel, pcrAccept}));
  Edit->OnEditing = nullptr;
}

// Without the option, Tab just moves the focus and the popup closes as a side effect, with
// pcrOther and no commit. With it, the editor claims the key, commits the highlighted row under
// pcrTab and then passes the focus on.
TEST_F(DropDownCycleTest, TabCommitsOnlyWithPostPopupValueOnTab) {
  Focus(Edit);
  Open();
  Highlight(1);
  Press(VK_TAB);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Edit->GetText(), "") << "the focus left: nothing committed";
  EXPECT_EQ(Reasons, std::vector<TuiPopupCloseReason>{pcrOther});
  EXPECT_TRUE(After->Focused());

  Edit->Props()->SetPostPopupValueOnTab(true);
  Focus(Edit);
  Open();
  EXPECT_TRUE(Edit->WantsTabKey());
  Highlight(3);
  Press(VK_TAB);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Edit->GetText(), "four");
  EXPECT_EQ(Reasons.back(), pcrTab);
  EXPECT_TRUE(After->Focused()) << "the focus still moves on";
}

TEST_F(DropDownCycleTest, TypingOpensThePopupWithImmediateDropDown) {
  Focus(Edit);
  Host().TypeText("t");
  Host().ProcessMessages();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Edit->GetText().substr(0, 1), "t") << "the character reaches the editor";
  Press(VK_ESCAPE);
  // The popup was closed by Esc just before, so the next character shows the effect of the changed
  // setting alone.
  Edit->Props()->SetImmediateDropDown(false);
  Host().TypeText("o");
  Host().ProcessMessages();
  EXPECT_FALSE(Shown());
}

TEST_F(DropDownCycleTest, TheButtonOpensAndClosesThePopup) {
  Focus(Edit);
  const TuiEditButtonViewInfo* b = Edit->EditViewInfo()->ButtonInfos.at(0).get();
  // The button's bounds are relative to the editor, and the centre is turned into one screen point
  // that serves both the opening and the closing click.
  const POINT p = ScreenOf(Edit, (b->Bounds.left + b->Bounds.right) / 2, (b->Bounds.top + b->Bounds.bottom) / 2);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_TRUE(Shown());
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Shown()) << "a click on the button of an open popup closes it";
  EXPECT_TRUE(Edit->Focused());
}

TEST_F(DropDownCycleTest, TheWheelOverAnOpenPopupScrollsTheList) {
  for (int i = 0; i < 30; ++i) Edit->Props()->GetLookupItems()->Add("item " + IntToStr(i));
  // Thirty more rows against a content height of 80 make the list longer than its view; otherwise
  // TopIndex could not move from 0.
  Edit->Content = TSize{140, 80};
  Focus(Edit);
  Open();
  ASSERT_EQ(Edit->List()->TopIndex(), 0);
  const POINT p = ScreenOf(Edit, 10, 10);
  // The wheel turns one notch down over the editor's text, not over the popup. An unchanged text
  // shows that the editor did not step through its own values as well.
  Host().Wheel(p.x, p.y, -120);
  Host().ProcessMessages();
  EXPECT_TRUE(Shown());
  EXPECT_GT(Edit->List()->TopIndex(), 0) << "the list took the wheel";
  EXPECT_EQ(Edit->GetText(), "") << "not the editor's own lookup stepping";
}

TEST_F(DropDownCycleTest, AClickOnAFixedListsTextOpensIt) {
  Edit->Props()->Kind = tekFixedList;
  Focus(Edit);
  const POINT p = ScreenOf(Edit, 10, 10);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_TRUE(Shown());
  Press(VK_ESCAPE);
  Edit->Props()->Kind = tekEdit;
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Shown()) << "an editable text takes the click for the caret";
}

TEST_F(DropDownCycleTest, NoHintWhileThePopupIsOpen) {
  Focus(Edit);
  // Result 0 lets the hint show and 1 suppresses it, so the same message is sent before and after
  // the opening.
  EXPECT_EQ(Edit->Perform(CM_HINTSHOW, 0, 0), 0);
  Open();
  EXPECT_EQ(Edit->Perform(CM_HINTSHOW, 0, 0), 1);
  EXPECT_EQ(Edit->InnerEdit()->Control()->Perform(CM_HINTSHOW, 0, 0), 1) << "the inner edit answers as the editor";
  EXPECT_TRUE(Edit->Focused()) << "an editor with an open popup counts as focused";
}

TEST_F(DropDownCycleTest, TheUsersPopupSizeOutlivesThePopup) {
  Edit->Props()->SetPopupSizeable(true);
  Edit->Props()->SetPopupSysPanelStyle(true);
  Focus(Edit);
  Open();
  TuiCustomEditPopupWindow* popup = Edit->PopupWindow();
  const TRect before = popup->BoundsRect();
  // The grip drag widens the window beyond its opening size. The new size is read before Esc, and
  // must reach the properties even though the closing discards the selection.
  DragSizeGrip(popup, 40, 30);
  const TRect after = popup->BoundsRect();
  ASSERT_GT(after.right - after.left, before.right - before.left);
  Press(VK_ESCAPE);
  EXPECT_EQ(Edit->Props()->GetPopupWidth(), after.right - after.left);
  EXPECT_EQ(Edit->Props()->GetPopupHeight(), after.bottom - after.top);
}

// An in-place editor keeps the size a user gave its popup in its edit data, for the next
// activation, and leaves its properties alone.
TEST_F(DropDownCycleTest, AnInPlaceEditorKeepsTheUsersSizeInItsEditData) {
  auto* edit = new TListDropDownEdit(Form.get(), true);
  edit->SetParent(Form.get());
  edit->SetBounds(20, 60, 150, 21);
  edit->PopupWindow()->RunsModal = false;
  edit->Props()->SetPopupSizeable(true);
  edit->Props()->SetPopupSysPanelStyle(true);
  // Sized by its settings, not by its content.
  edit->Props()->SetPopupAutoSize(false);
  // Starts null and is filled in by the first activation. The test keeps the object for the second
  // activation and deletes it at the end.
  TuiCustomEditData* data = nullptr;
  edit->StartInplaceEditing(data);
  Host().ProcessMessages();
  auto* dropDownData = dynamic_cast<TuiCustomDropDownEditData*>(data);
  ASSERT_NE(dropDownData, nullptr);
  EXPECT_FALSE(dropDownData->SizeStored);
  edit->ChangeDropDownState(true);
  Host().ProcessMessages();
  ASSERT_TRUE(edit->HasOpenPopup());
  TuiCustomEditPopupWindow* popup = edit->PopupWindow();
  DragSizeGrip(popup, 50, 20);
  const Integer width = popup->GetWidth(), height = popup->GetHeight();
  // Ending the in-place editing closes the open popup too, and this is where the dragged size has
  // to reach the edit data.
  EXPECT_TRUE(edit->EndInplaceEditing());
  EXPECT_FALSE(edit->HasOpenPopup());
  EXPECT_TRUE(dropDownData->SizeStored);
  EXPECT_EQ(dropDownData->StoredWidth, width);
  EXPECT_EQ(dropDownData->StoredHeight, height);
  EXPECT_EQ(edit->Props()->GetPopupWidth(), 0) << "the properties keep their own size";
  // The next activation opens at the stored size.
  edit->StartInplaceEditing(data);
  // Starting again with the same data restores the stored flag before anything opens. The popup
  // window is the same object as before, so its size can be read through the old pointer.
  EXPECT_TRUE(edit->PopupSizeStored());
  edit->ChangeDropDownState(true);
  Host().ProcessMessages();
  EXPECT_EQ(popup->GetWidth(), width);
  EXPECT_EQ(popup->GetHeight(), height);
  edit->EndInplaceEditing();
  delete data;
}

TEST_F(DropDownCycleTest, AQueuedOpeningIsReleasedWhenInPlaceEditingEnds) {
  auto* edit = new TListDropDownEdit(Form.get(), true);
  edit->SetParent(Form.get());
  edit->SetBounds(20, 60, 150, 21);
  std::vector<std::string> log;
  edit->Props()->OnInitPopup = [&](TObject*) { log.push_back("init"); };
  edit->Props()->OnReleasePopup = [&](TObject*) { log.push_back("release"); };
  edit->Props()->OnCloseUp = [&](TObject*) { log.push_back("closeup"); };
  TuiCustomEditData* data = nullptr;
  edit->StartInplaceEditing(data);
  Host().ProcessMessages();
  edit->ChangeDropDownState(true);
  // Editing ends before any message is pumped, so the opening is still queued. OnInitPopup has
  // already run, and so it is balanced by a release and a close-up although the popup never
  // showed.
  EXPECT_TRUE(edit->EndInplaceEditing());
  Host().ProcessMessages();
  EXPECT_FALSE(edit->HasOpenPopup()) << "the queued opening was dropped";
  EXPECT_EQ(log, (std::vector<std::string>{"init", "release", "closeup"}));
  delete data;
}

TEST_F(DropDownCycleTest, WithoutContentTheRequestIsReleasedAtOnce) {
  // With Allow off the popup has nothing to show. The request still fires OnInitPopup and is
  // released straight away, but there is no opening left to drop and PopupInitialized falls back
  // to false.
  Edit->Allow = false;
  std::vector<std::string> log;
  Edit->Props()->OnInitPopup = [&](TObject*) { log.push_back("init"); };
  Edit->Props()->OnReleasePopup = [&](TObject*) { log.push_back("release"); };
  Focus(Edit);
  Open();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(log, (std::vector<std::string>{"init", "release"}));
  EXPECT_FALSE(Edit->PopupInitialized());
}

TEST_F(DropDownCycleTest, AnInitPopupErrorLeavesThePopupUninitialized) {
  Edit->Props()->OnInitPopup = [](TObject*) { throw EuiEditError("no"); };
  Focus(Edit);
  // OnInitPopup runs inside the request itself, so its exception reaches the caller here and not
  // the message loop. The state must be rolled back, or the second attempt below would take the
  // popup as already initialized.
  EXPECT_THROW(Edit->ChangeDropDownState(true), EuiEditError);
  EXPECT_FALSE(Edit->PopupInitialized());
  Edit->Props()->OnInitPopup = nullptr;
  Open();
  EXPECT_TRUE(Shown());
}

// A value refused as the popup closes leaves the popup open and the error goes on, but the change
// events the closing held come out again.
TEST_F(DropDownCycleTest, ARefusedValueOnClosingKeepsTheChangeEvents) {
  Edit->Props()->ImmediatePost = true;
  bool refuse = true;
  Edit->Props()->OnValidate = [&](TObject*, Variant&, AnsiString& AText, bool& AError) {
    AError = refuse;
    AText = "refused";
  };
  int changes = 0;
  Edit->Props()->OnChange = [&](TObject*) { ++changes; };
  Focus(Edit);
  Open();
  Highlight(1);
  // Accepting row 1 makes the editor validate "two", the handler reports an error, and the
  // exception passes through CloseUp to the caller.
  EXPECT_THROW(Edit->CloseUp(pcrAccept), EuiEditValidationError);
  EXPECT_TRUE(Shown()) << "a refused value keeps the popup open";
  // Counted after the failed closing, so only events caused by the new text can raise the number.
  // Had the closing left events held back, it would not move.
  const int before = changes;
  refuse = false;
  Edit->SetText("three");
  EXPECT_GT(changes, before) << "the editor still reports its changes";
  // Both handlers refer to locals of this test, so they are removed before those locals go.
  Edit->Props()->OnValidate = nullptr;
  Edit->Props()->OnChange = nullptr;
}

TEST_F(DropDownCycleTest, APasteOpensThePopupAndSelectsTheMatchingItem) {
  Focus(Edit);
  Clipboard()->SetAsText("three");
  Edit->PasteValueFromClipboard();
  Host().ProcessMessages();
  ASSERT_TRUE(Shown());
  // The match is by text: "three" is the third row, hence index 2. No row was highlighted by the
  // test beforehand.
  EXPECT_EQ(Edit->List()->GetItemIndex(), 2) << "the list follows the pasted text";
}

}  // namespace
