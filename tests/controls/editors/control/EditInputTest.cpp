/*
 * Checks what an editor does with keys, mouse and its embedded buttons. Input arrives in two ways:
 * through the host, which sends it along the normal message path and needs the queue pumped, or
 * through KeyDownForTest(), which calls KeyDown() directly so that the test sees what became of
 * the key and any exception. Results are read from the characters and keys the fixture collects,
 * the button calls in the editor's Log and the change counter of the base fixture. The last tests
 * create in-place editors of their own beside the form's.
 */
#include <gtest/gtest.h>

#include "EditControlFixture.h"
#include "controls/editors/EditErrors.h"

namespace {

class EditInputTest : public EditControlTest {
 protected:
  void SetUp() override {
    EditControlTest::SetUp();
    // The handlers may still fire while the form is being freed; that happens in TearDown(),
    // before the vectors they write to are destroyed.
    Edit->OnKeyPress = [this](TObject*, char& Key) { Chars.push_back(Key); };
    Edit->OnAfterKeyDown = [this](TObject*, Word& Key, TShiftState) { AfterKeys.push_back(Key); };
  }
  // One button on the right, recalculated and placed.
  TuiEditButton* AddButton(TuiEditButtonKind AKind = bkEllipsis) {
    TuiEditButton* b = Edit->Properties()->Buttons()->Add();
    b->SetKind(AKind);
    Host().ProcessMessages();
    // ButtonInfos is read right after this, so the view info has to include the new button by
    // then.
    Edit->QuickRecalcContainer(false);
    return b;
  }
  TRect ButtonRect(Integer I) { return Edit->EditViewInfo()->ButtonInfos.at(I)->Bounds; }
  // Presses the first button, moves out of it, and (AReturn) back in, then releases.
  void DragOffButton(bool AReturn) {
    const TRect b = ButtonRect(0);
    const int cy = (b.top + b.bottom) / 2;
    // The outside point is 5 pixels from the editor's left edge at the same height, over the text
    // area and away from the button on the right.
    const POINT in = At((b.left + b.right) / 2, cy), out = At(5, cy);
    Host().MoveMouse(in.x, in.y);
    Host().MouseDown(in.x, in.y);
    Host().MoveMouse(out.x, out.y);
    // Without AReturn the second move repeats the outside point, and the release happens there.
    const POINT end = AReturn ? in : out;
    Host().MoveMouse(end.x, end.y);
    Host().MouseUp(end.x, end.y);
    Host().ProcessMessages();
  }
  std::vector<char> Chars;
  std::vector<Word> AfterKeys;
};

TEST_F(EditInputTest, TabMovesToTheNextControlUnlessThePropertiesKeepIt) {
  Focus(Edit);
  Host().PressKey(VK_TAB);
  Host().ProcessMessages();
  EXPECT_TRUE(After->Focused());

  Focus(Edit);
  Edit->Props()->KeepTab = true;
  // Called directly to see the key afterwards: still VK_TAB, so it was not consumed.
  Word key = VK_TAB;
  Edit->KeyDownForTest(key, {});
  EXPECT_EQ(key, VK_TAB);
  EXPECT_TRUE(Edit->Focused());
}

TEST_F(EditInputTest, NavigationKeysReachOnAfterKeyDownAndGoNoFurther) {
  Focus(Edit);
  // VK_PRIOR to VK_DOWN are eight consecutive codes: Page Up, Page Down, End, Home and the four
  // arrows. KeyDown() gets a copy because it zeroes the key; passing k itself would set the
  // counter back to 0 and the loop would never end.
  for (Word k = VK_PRIOR; k <= VK_DOWN; ++k) {
    Word key = k;
    Edit->KeyDownForTest(key, {});
    EXPECT_EQ(key, 0) << k;
  }
  std::vector<Word> expected;
  for (Word k = VK_PRIOR; k <= VK_DOWN; ++k) expected.push_back(k);
  EXPECT_EQ(AfterKeys, expected);
  Word other = 'A';
  Edit->KeyDownForTest(other, {});
  EXPECT_EQ(other, 'A');
}

TEST_F(EditInputTest, TheClearKeyClearsAsTheUserWithOneChange) {
  Edit->ChangeEditValue(Variant(7));
  Focus(Edit);
  // Setting the 7 and taking the focus may already have counted, so the count starts again here.
  Changes = 0;
  Edit->Properties()->ClearKey = ShortCut(VK_INSERT, {});
  Host().PressKey(VK_INSERT);
  Host().ProcessMessages();
  EXPECT_TRUE(VarIsNull(Edit->EditValueForTest()));
  EXPECT_TRUE(Edit->ValueModified());
  EXPECT_TRUE(Edit->ValueValidated());
  EXPECT_FALSE(Edit->UserValueChange());
  EXPECT_EQ(Changes, 1);
}

TEST_F(EditInputTest, CtrlEnterClicksTheDefaultButtonAndItsCharacterIsDropped) {
  AddButton()->SetDefault(true);
  Host().ProcessMessages();
  Edit->QuickRecalcContainer(false);
  // Starts at -1 because 0 is the index of the expected button.
  Integer clicked = -1;
  Edit->Properties()->OnEditButtonClick = [&](TObject*, Integer I) { clicked = I; };
  Focus(Edit);
  Host().KeyDown(VK_CONTROL);
  Host().PressKey(VK_RETURN);
  Host().KeyUp(VK_CONTROL);
  Host().ProcessMessages();
  EXPECT_EQ(clicked, 0);
  EXPECT_TRUE(Chars.empty());
}

TEST_F(EditInputTest, EscRestoresTheEnteredValueAndItsCharacterIsSwallowed) {
  // Set before the focus arrives, so "old" is the value remembered on entering and the one Esc
  // brings back.
  Edit->ChangeEditValue(Variant(AnsiString("old")));
  Focus(Edit);
  Edit->Type("new");
  Host().PressKey(VK_ESCAPE);
  Host().ProcessMessages();
  EXPECT_EQ(VarToStr(Edit->EditValueForTest()), "old");
  EXPECT_FALSE(Edit->ValueModified());
  // Restoring clears the modified flag but not this one: the value did change in between, from
  // "old" to "new" and back.
  EXPECT_TRUE(Edit->ChangedSinceEnter());
  EXPECT_TRUE(Chars.empty());
  EXPECT_FALSE(Edit->ChangeEventsCatcher()->IsLocked());
  // Without restore the Esc goes on as a character.
  Edit->Props()->Restore = false;
  Edit->Type("newer");
  Host().PressKey(VK_ESCAPE);
  Host().ProcessMessages();
  EXPECT_EQ(VarToStr(Edit->EditValueForTest()), "newer");
  // The single 27 is the character of this second Esc; the first one left nothing in Chars.
  EXPECT_EQ(Chars, std::vector<char>{27});
}

TEST_F(EditInputTest, ARejectedEnterKeepsTheFocusAndReleasesTheHeldEvents) {
  Edit->Properties()->ValidateOnEnter = true;
  Focus(Edit);
  Edit->Type("bad");
  Edit->Props()->OnValidate = [](TObject*, Variant&, AnsiString&, bool& Error) { Error = true; };
  Word key = VK_RETURN;
  // The direct call lets the validation error reach the test.
  EXPECT_THROW(Edit->KeyDownForTest(key, {}), EuiEditValidationError);
  EXPECT_TRUE(Edit->Focused());
  EXPECT_FALSE(Edit->ChangeEventsCatcher()->IsLocked());
  // The next change still fires.
  Changes = 0;
  Edit->ChangeEditValue(Variant(AnsiString("other")));
  // If the rejected Enter had left the catcher locked, this change would be held and the count
  // would stay 0.
  EXPECT_EQ(Changes, 1);
  // Accepted: validated and posted without leaving.
  Edit->Props()->OnValidate = nullptr;
  Edit->Type("good");
  key = VK_RETURN;
  Edit->KeyDownForTest(key, {});
  EXPECT_TRUE(Edit->ValueValidated());
  // One store in all: the rejected Enter did not get as far as PutValue(), the accepted one did.
  EXPECT_EQ(Edit->Binding()->Puts, 1);
  EXPECT_TRUE(Edit->Focused());
}

TEST_F(EditInputTest, AButtonPressedLeftEnteredAgainAndReleasedClicksOnce) {
  AddButton();
  DragOffButton(true);
  // Leaving lets the button up and entering presses it again; the release over it clicks.
  EXPECT_EQ(Edit->Log, (std::vector<std::string>{"down 0", "up 0", "down 0", "up 0", "click 0"}));
}

TEST_F(EditInputTest, AButtonReleasedOutsideGivesButtonUpOnly) {
  AddButton();
  DragOffButton(false);
  EXPECT_EQ(std::count(Edit->Log.begin(), Edit->Log.end(), "click 0"), 0);
  // The one button up comes from moving off the button; releasing outside adds no second.
  EXPECT_EQ(std::count(Edit->Log.begin(), Edit->Log.end(), "up 0"), 1);
}

TEST_F(EditInputTest, AnAcceleratorClicksTheTextButtonCarryingIt) {
  TuiEditButton* b = AddButton(bkText);
  b->SetCaption("&Go");
  Host().ProcessMessages();
  Edit->QuickRecalcContainer(false);
  // Perform() returns 1 when the accelerator was taken and 0 when not. The lower-case g matches
  // the capital in "&Go".
  EXPECT_EQ(Edit->Perform(CM_DIALOGCHAR, 'g', 0), 1);
  EXPECT_EQ(Edit->Log.back(), "click 0");
  EXPECT_EQ(Edit->Perform(CM_DIALOGCHAR, 'x', 0), 0);
  b->SetEnabled(false);
  Edit->QuickRecalcContainer(false);
  Edit->Log.clear();
  EXPECT_EQ(Edit->Perform(CM_DIALOGCHAR, 'g', 0), 0);
  EXPECT_TRUE(Edit->Log.empty());
}

TEST_F(EditInputTest, InPlaceTheActivatingClickAndASecondClickFormADoubleClick) {
  auto* e = static_cast<TTestEdit*>(TuiCustomEdit::CreateInPlace(TTestEdit::StaticClass(), Form.get()));
  e->SetVisible(false);
  e->SetParent(Form.get());
  e->SetBounds(10, 50, 120, 20);
  int dbl = 0;
  e->OnDblClick = [&](TObject*) { ++dbl; };
  TuiCustomEditData* data = nullptr;
  // With the editor at 10,50 the form's point 20,60 is the editor's 10,10, the same spot that is
  // clicked below.
  e->StartInplaceEditingByMouse(TShiftState{ssLeft}, 20, 60, data);
  Host().ProcessMessages();
  EXPECT_TRUE(e->Activated());
  EXPECT_TRUE(e->Focused());
  EXPECT_TRUE(e->DoubleClickTimer()->GetEnabled());
  const POINT p = ScreenOf(e, 10, 10);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  // The host sent one click, so the editor itself must have paired it with the activating one, and
  // the timer that was waiting for it is off again.
  EXPECT_EQ(dbl, 1);
  EXPECT_FALSE(e->DoubleClickTimer()->GetEnabled());
  EXPECT_TRUE(e->EndInplaceEditing());
}

TEST_F(EditInputTest, ActivationByKeyTypesTheKeyIntoTheEditor) {
  auto* e = static_cast<TTestEdit*>(TuiCustomEdit::CreateInPlace(TTestEdit::StaticClass(), Form.get()));
  e->SetParent(Form.get());
  e->SetBounds(10, 50, 120, 20);
  std::vector<char> chars;
  e->OnKeyPress = [&](TObject*, char& Key) { chars.push_back(Key); };
  TuiCustomEditData* data = nullptr;
  e->StartInplaceEditingByKey('q', data);
  // No messages are pumped before this check: the key has to arrive within the call itself.
  EXPECT_EQ(chars, std::vector<char>{'q'});
  EXPECT_FALSE(e->ChangedSinceEnter());
}

TEST_F(EditInputTest, AVisibleInPlaceEditorTakesItsHostOutOfTheTabOrder) {
  auto* host = new TEdit(Form.get());
  host->SetParent(Form.get());
  host->SetBounds(200, 10, 100, 60);
  auto* e = TuiCustomEdit::CreateInPlace(TTestEdit::StaticClass(), Form.get());
  e->SetParent(host);
  // The list is a copy, so it has to be fetched again after the editor is hidden. While the editor
  // is visible it stands in the tab order in place of its parent; hidden, it gives the place back.
  auto list = Form->GetTabOrderList();
  EXPECT_EQ(std::count(list.begin(), list.end(), host), 0);
  EXPECT_EQ(std::count(list.begin(), list.end(), e), 1);
  e->SetVisible(false);
  list = Form->GetTabOrderList();
  EXPECT_EQ(std::count(list.begin(), list.end(), host), 1);
}

}  // namespace
