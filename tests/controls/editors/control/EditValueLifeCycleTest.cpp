/*
 * Follows the value of an edit control from being set by code or typed, through validation and
 * posting, to the loss of the focus. The cases watch the same few flags: typing sets modified and
 * drops validated, an accepted validation sets validated, and a successful post clears modified.
 * Change events are counted through the fixture's Changes and ValueChanges or through handlers set
 * in the case. Further cases cover repository items, forms with their own focus rules and the
 * clipboard messages.
 */
#include <gtest/gtest.h>

#include "EditControlFixture.h"
#include "controls/editors/EditErrors.h"
#include "controls/editors/base/EditorTexts.h"

namespace {

TEST_F(EditControlTest, AFreshEditorHoldsNullUnmodifiedAndNamesItsControlClass) {
  EXPECT_TRUE(VarIsNull(Edit->EditValueForTest()));
  EXPECT_FALSE(Edit->HasNonNullValue());
  EXPECT_FALSE(Edit->ValueModified());
  EXPECT_FALSE(Edit->ChangedSinceEnter());
  EXPECT_FALSE(Edit->ValueValidated());
  // An instance of its own shows the default, untouched by the fixture's setup of Edit.
  EXPECT_TRUE(TTestEdit(nullptr).GetAutoSize());
  EXPECT_EQ(Edit->Properties()->ContainerClass(), TuiCustomEdit::StaticClass());
  EXPECT_EQ(Edit->Properties()->GetValuesProvider(), Edit->DataBinding()->GetValuesProvider());
  EXPECT_EQ(Edit->EditViewInfo()->Edit, static_cast<IuiEditViewHost*>(Edit));
  EXPECT_TRUE(Edit->ControlStyle.Contains(csReplicatable));
}

TEST_F(EditControlTest, AValueSetByCodeNeverStartsEditing) {
  // The value and the text both follow, but the modified flag belongs to user changes and stays
  // down.
  Edit->ChangeEditValue(Variant(5));
  EXPECT_EQ(VarToStr(Edit->EditValueForTest()), "5");
  EXPECT_EQ(Edit->Text, "5");
  EXPECT_FALSE(Edit->ValueModified());
  EXPECT_TRUE(Edit->HasNonNullValue());
}

TEST_F(EditControlTest, AUserValueOnAReadOnlyEditorIsRefusedAndOnAWritableOneModifies) {
  Edit->Properties()->SetReadOnly(true);
  Edit->Type("abc");
  EXPECT_TRUE(VarIsNull(Edit->EditValueForTest()));
  EXPECT_FALSE(Edit->ValueModified());
  // The refusal comes before the value is touched, so no change event fires either.
  EXPECT_EQ(Changes, 0);

  Edit->Properties()->SetReadOnly(false);
  // Raised by hand so that the check below proves typing drops an earlier validation.
  Edit->SetValueValidated(true);
  Edit->Type("abc");
  EXPECT_EQ(VarToStr(Edit->EditValueForTest()), "abc");
  EXPECT_TRUE(Edit->ValueModified());
  EXPECT_TRUE(Edit->ChangedSinceEnter());
  EXPECT_FALSE(Edit->ValueValidated());
}

TEST_F(EditControlTest, OnEditingCanRefuseTheUserChange) {
  // A veto here has the same effect as read-only: the typed text never becomes the value.
  Edit->OnEditing = [](TObject*, bool& CanEdit) { CanEdit = false; };
  Edit->Type("x");
  EXPECT_TRUE(VarIsNull(Edit->EditValueForTest()));
  EXPECT_FALSE(Edit->ValueModified());
}

// Value comparison decides whether changes fire at all.
TEST_F(EditControlTest, ChangeEventsFollowValueComparison) {
  struct TCase {
    bool Compare;
    bool InnerChange;
    int Changes, ValueChanges;  // after setting 1, then 1 again, then 2
  };
  // With Compare on, the second 1 equals the value held and fires nothing, so three calls give two
  // events. InnerChange silences Changes but leaves ValueChanges at 2. With Compare off, even the
  // step from 1 to 2 fires nothing.
  const TCase cases[] = {
      {false, false, 0, 0},
      {true, false, 2, 2},
      {true, true, 0, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Compare) + std::to_string(c.InnerChange));
    // Each case starts from null. The counters are cleared afterwards because this call may itself
    // fire under the settings of the case before.
    Edit->ChangeEditValue(Variant());
    Changes = ValueChanges = 0;
    Edit->Props()->Compare = c.Compare;
    Edit->Props()->InnerChange = c.InnerChange;
    Edit->ChangeEditValue(Variant(1));
    Edit->ChangeEditValue(Variant(1));
    Edit->ChangeEditValue(Variant(2));
    EXPECT_EQ(Changes, c.Changes);
    EXPECT_EQ(ValueChanges, c.ValueChanges);
  }
}

TEST_F(EditControlTest, TheCatcherFiresOncePerOuterLockAndNothingWithoutFiring) {
  Edit->HoldChangeEvents(true);
  Edit->HoldChangeEvents(true);
  Edit->ChangeEditValue(Variant(1));
  Edit->ChangeEditValue(Variant(2));
  // Two holds need two releases: this one only lowers the depth, and the next fires a single event
  // for both changes.
  Edit->HoldChangeEvents(false);
  EXPECT_EQ(Changes, 0);
  Edit->HoldChangeEvents(false);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(ValueChanges, 1);

  Edit->HoldChangeEvents(true);
  Edit->ChangeEditValue(Variant(3));
  // The second argument ends the hold without firing. The value is now 3, yet Changes stays at 1
  // and the change is not reported later.
  Edit->HoldChangeEvents(false, false);
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(Edit->ChangeEventsCatcher()->IsLocked());
}

TEST_F(EditControlTest, NothingFiresWhileLoading) {
  // Opens the component state to the test, so that loading can be switched on and off without a
  // stream.
  struct TLoadingEdit : TTestEdit {
    using TTestEdit::TTestEdit;
    void Load(bool On) {
      if (On) FComponentState.Include(TComponentStateFlag::csLoading);
      else FComponentState.Exclude(TComponentStateFlag::csLoading);
    }
  };
  auto* e = new TLoadingEdit(Form.get());
  int changes = 0;
  e->Properties()->OnChange = [&](TObject*) { ++changes; };
  e->Load(true);
  e->ChangeEditValue(Variant(1));
  e->Load(false);
  // The change made during loading is dropped, not saved up: leaving the state fires nothing.
  EXPECT_EQ(changes, 0);
  e->ChangeEditValue(Variant(2));
  EXPECT_EQ(changes, 1);
}

TEST_F(EditControlTest, ModifiedFlagsStackRestoresBothFlags) {
  Edit->SetValueModified(true);
  Edit->PushModifiedFlags();
  // Only one flag is cleared by name, yet modified reads false as well. The pop has to bring back
  // both as they stood at the push.
  Edit->SetChangedSinceEnter(false);
  EXPECT_FALSE(Edit->ValueModified());
  Edit->PopModifiedFlags();
  EXPECT_TRUE(Edit->ValueModified());
  EXPECT_TRUE(Edit->ChangedSinceEnter());
}

// ---- validation ----

TEST_F(EditControlTest, ARejectedValueRaisesWithTheDefaultTextAndIsPutBack) {
  Focus(Edit);
  Edit->Type("bad");
  // The value and the error flag are references, so the handler can reject the input and supply a
  // replacement in one call. It leaves the message alone, which is why the default text is
  // expected.
  Edit->Props()->OnValidate = [](TObject*, Variant& V, AnsiString&, bool& Error) {
    Error = true;
    V = Variant(AnsiString("fixed"));
  };
  try {
    Edit->ValidatePendingValue(true);
    FAIL() << "no error";
  } catch (EuiEditValidationError& E) {
    EXPECT_EQ(E.Message(), uiEditorText(sEditInvalidValue));
  }
  EXPECT_EQ(Edit->Text, "fixed");
  EXPECT_FALSE(Edit->ValueValidated());
  // The flag must fall even though the routine was left by an exception.
  EXPECT_FALSE(Edit->Validating());
  // Without raising: False, the same put-back.
  Edit->Text = "bad";
  EXPECT_FALSE(Edit->ValidatePendingValue(false));
  EXPECT_EQ(Edit->Text, "fixed");
}

TEST_F(EditControlTest, AnAcceptedValueIsValidatedOnce) {
  Focus(Edit);
  Edit->Type("good");
  int validations = 0;
  Edit->Props()->OnValidate = [&](TObject*, Variant&, AnsiString&, bool&) { ++validations; };
  EXPECT_TRUE(Edit->ValidatePendingValue(true));
  EXPECT_TRUE(Edit->ValueValidated());
  EXPECT_TRUE(Edit->ValueModified());  // focused: still modified until posted
  // The validated flag answers this second call, so the handler does not run again and the count
  // stays at 1.
  EXPECT_TRUE(Edit->ValidatePendingValue(true));
  EXPECT_EQ(validations, 1);
}

TEST_F(EditControlTest, ReportValidationErrorRefocusesQuietlySelectsAndRaises) {
  int enters = 0;
  Edit->OnEnter = [&](TObject*) { ++enters; };
  // The focus starts elsewhere, so bringing it back is a real move; the OnEnter counter shows that
  // the move does not count as an entry.
  Focus(After);
  EXPECT_THROW(Edit->ReportValidationError("wrong", true), EuiEditValidationError);
  Host().ProcessMessages();
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(enters, 0);
  // Selecting is the last step logged, so the user can type over the wrong value at once.
  EXPECT_EQ(Edit->Log.back(), "select");
  // An empty text aborts silently; without abort the routine returns.
  EXPECT_THROW(Edit->ReportValidationError("", true), EAbort);
  EXPECT_NO_THROW(Edit->ReportValidationError("", false));
}

TEST_F(EditControlTest, AnEditorThatCannotTakeTheFocusMarksTheValueValidated) {
  // A disabled control cannot be focused for a correction. Marking the value validated keeps the
  // next validation from rejecting it again.
  Edit->SetEnabled(false);
  EXPECT_THROW(Edit->ReportValidationError("wrong", true), EuiEditValidationError);
  EXPECT_TRUE(Edit->ValueValidated());
}

TEST_F(EditControlTest, BeepOnErrorBeepsThroughTheHost) {
  Edit->Properties()->BeepOnError = true;
  // The host's count may already be above zero, so only the difference is checked.
  const int before = Host().Beeps();
  Edit->ReportValidationError("", false);
  EXPECT_EQ(Host().Beeps(), before + 1);
}

// ---- posting ----

TEST_F(EditControlTest, PostingStoresAModifiedValueAndAFailureRefocusesBeepsAndPropagates) {
  Focus(Edit);
  Edit->Type("v");
  Edit->WriteEditValue(true);
  EXPECT_EQ(Edit->Binding()->Puts, 1);
  EXPECT_FALSE(Edit->Posting());

  // The focus is moved away first, so that the failed post has to bring it back.
  Focus(After);
  Edit->Binding()->Fail = true;
  Edit->Properties()->BeepOnError = true;
  Edit->Type("w");
  const int beeps = Host().Beeps();
  // Outside a container the binding's failure reaches the caller, after the beep and the request
  // for the focus.
  EXPECT_THROW(Edit->WriteEditValue(false), EuiEditError);
  Host().ProcessMessages();
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Host().Beeps(), beeps + 1);
  // Posting must end on the failure path too, not just after a successful write.
  EXPECT_FALSE(Edit->Posting());
}

TEST_F(EditControlTest, InPlacePostingFiresOnPostEditValueAndSwallowsItsFailureKeepingTheFlags) {
  // The cast holds because the class passed in is the one that gets created.
  auto* e = static_cast<TTestEdit*>(TuiCustomEdit::CreateInPlace(TTestEdit::StaticClass(), Form.get()));
  ASSERT_TRUE(e->IsInPlaceEditor());
  EXPECT_FALSE(e->GetAutoSize());
  EXPECT_TRUE(e->GetWantedKeys().Contains(kTab));
  int posts = 0;
  e->OnPostEditValue = [&](TObject*) { ++posts; };
  e->SetValueModified(true);
  e->WriteEditValue(false);
  EXPECT_EQ(posts, 1);
  EXPECT_FALSE(e->ValueModified());

  // Unlike the standalone editor above, an in-place one keeps the exception to itself. Both flags
  // stay set, so the value still counts as not posted.
  e->OnPostEditValue = [](TObject*) { throw EuiEditError("host refused"); };
  e->SetValueModified(true);
  EXPECT_NO_THROW(e->WriteEditValue(false));
  EXPECT_TRUE(e->ValueModified());
  EXPECT_TRUE(e->ChangedSinceEnter());
}

// ---- entering and leaving ----

// The focus has gone when the editor hears of it, so the validated value counts as unmodified and
// the source-less binding is given nothing.
TEST_F(EditControlTest, EnteringRemembersTheValueAndLeavingValidatesAndClearsTheFlags) {
  Edit->ChangeEditValue(Variant(AnsiString("old")));
  Focus(Edit);
  // The saved value is taken on entry, so it has to be read before typing and still shows the old
  // text.
  EXPECT_EQ(VarToStr(Edit->SavedEditValue()), "old");
  Edit->Type("new");
  int validations = 0;
  Edit->Props()->OnValidate = [&](TObject*, Variant&, AnsiString&, bool&) { ++validations; };
  Focus(After);
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(Edit->ValueValidated());
  EXPECT_EQ(Edit->Binding()->Puts, 0);
  EXPECT_FALSE(Edit->ValueModified());
  EXPECT_FALSE(Edit->Focused());
}

TEST_F(EditControlTest, ARejectedValueKeepsTheFocusAndReleasesTheHeldEvents) {
  Focus(Edit);
  Edit->Type("bad");
  Edit->Props()->OnValidate = [](TObject*, Variant&, AnsiString&, bool& Error) { Error = true; };
  // The error reaches the application's handling from the focus messages.
  Application->OnException = [](TObject*, Exception&) {};
  Focus(After);
  // The application object outlives this case, so the handler is taken off again.
  Application->OnException = nullptr;
  EXPECT_TRUE(Edit->Focused());
  // Leaving holds the change events while it validates. A hold left behind by the error would
  // silence later changes.
  EXPECT_FALSE(Edit->ChangeEventsCatcher()->IsLocked());
  EXPECT_TRUE(Edit->ValueModified());
}

// ---- repository items ----

TEST_F(EditControlTest, ARepositoryItemOfAnotherPropertiesClassIsRefusedAndTheOldOneKept) {
  struct TSwitchItem : TuiEditRepositoryItem {
    using TuiEditRepositoryItem::TuiEditRepositoryItem;
    // This override makes the item's class match the one the editor accepts; the plain item below
    // keeps the base class and is refused.
    TClass PropertiesClass() override { return TSwitchEditProperties::StaticClass(); }
  };
  TuiEditRepository repository(nullptr);
  auto* good = new TSwitchItem(&repository);
  auto* plain = new TuiEditRepositoryItem(&repository);
  Edit->SetRepositoryItem(good);
  EXPECT_EQ(Edit->EffectiveProperties(), good->Properties());
  EXPECT_EQ(good->ListenerCount(), 1);
  try {
    Edit->SetRepositoryItem(plain);
    FAIL() << "accepted";
  } catch (EuiEditError& E) {
    EXPECT_EQ(E.Message(), uiEditorText(sEditRepositoryItemUnavailable));
  }
  // The refusal leaves the earlier item in place, so a failed assignment does not leave the editor
  // without one.
  EXPECT_EQ(Edit->RepositoryItem(), good);
  // Both Properties' events fire, own first.
  std::vector<std::string> fired;
  Edit->Properties()->OnChange = [&](TObject*) { fired.push_back("own"); };
  good->Properties()->OnChange = [&](TObject*) { fired.push_back("item"); };
  Edit->ChangeEditValue(Variant(9));
  EXPECT_EQ(fired, (std::vector<std::string>{"own", "item"}));
  // The item is deleted while the editor still uses it. The editor has to drop its pointer and
  // fall back to its own Properties; the item also leaves its owner, so the repository does not
  // free it twice.
  delete good;
  EXPECT_EQ(Edit->RepositoryItem(), nullptr);
  EXPECT_EQ(Edit->EffectiveProperties(), Edit->Properties());
}

}  // namespace

namespace {

// Losing the focus validates only where no later step would: a modal form closing with OK, and a
// form holding the editor alone whose own window takes the focus.
TEST_F(EditControlTest, AModalFormClosingWithOkValidatesTheEditorThatLosesTheFocus) {
  TForm dialog(nullptr);
  dialog.SetBounds(50, 50, 200, 100);
  auto* e = new TTestEdit(&dialog);
  e->SetParent(&dialog);
  e->SetAutoSize(false);
  e->SetBounds(10, 10, 120, 21);
  // A second control rules out the only-control case tested below, so the validation can come only
  // from closing with OK.
  auto* other = new TEdit(&dialog);
  other->SetParent(&dialog);
  other->SetBounds(10, 40, 80, 20);
  int validations = 0;
  e->Props()->OnValidate = [&](TObject*, Variant&, AnsiString&, bool&) { ++validations; };
  // ShowModal does not return until a result is set, so typing and closing both happen from inside
  // it.
  dialog.OnShow = [&](TObject*) {
    e->SetFocus();
    e->Type("x");
    dialog.SetModalResult(mrOk);
  };
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(e->ValueValidated());
}

TEST_F(EditControlTest, TheOnlyControlOfAFormValidatesWhenTheFormTakesTheFocus) {
  TForm single(nullptr);
  single.SetBounds(50, 50, 200, 100);
  auto* e = new TTestEdit(&single);
  e->SetParent(&single);
  e->SetAutoSize(false);
  e->SetBounds(10, 10, 120, 21);
  single.Show();
  Host().ProcessMessages();
  e->SetFocus();
  Host().ProcessMessages();
  e->Type("x");
  EXPECT_FALSE(e->IsValidationNeededOnFocusLoss());  // still focused
  int validations = 0;
  // Hooked after the typing, so the count covers nothing but the focus loss that follows.
  e->Props()->OnValidate = [&](TObject*, Variant&, AnsiString&, bool&) { ++validations; };
  // The form hands the focus straight back to its active control, the editor, so no exit step
  // runs: the validation is the focus loss's own.
  ::SetFocus(single.Handle());
  Host().ProcessMessages();
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(e->ValueValidated());
  // With a second control on the form the next step validates instead.
  EXPECT_FALSE(Edit->IsValidationNeededOnFocusLoss());
}

TEST_F(EditControlTest, ClipboardMessagesCutOnlyWhatMayChange) {
  struct TClipEdit : TTestEdit {
    using TTestEdit::TTestEdit;
    // The overrides log instead of touching the clipboard, and note whether the call arrived
    // marked as a user change.
    void CopyValueToClipboard() override { Log.push_back("copy"); }
    void CutValueToClipboard() override { Log.push_back(UserValueChange() ? "cut by user" : "cut"); }
    void PasteValueFromClipboard() override { Log.push_back(UserValueChange() ? "paste by user" : "paste"); }
  };
  auto* e = new TClipEdit(Form.get());
  e->Perform(WM_CUT, 0, 0);
  e->Perform(WM_COPY, 0, 0);
  e->Perform(WM_PASTE, 0, 0);
  // Read-only turns a cut into a copy and ignores a paste, so five messages leave four entries in
  // the log.
  e->Properties()->SetReadOnly(true);
  e->Perform(WM_CUT, 0, 0);
  e->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(e->Log, (std::vector<std::string>{"cut by user", "copy", "paste by user", "copy"}));
  // The user mark lasts only as long as the message; left on, it would make later changes by code
  // look like the user's.
  EXPECT_FALSE(e->UserValueChange());
}

}  // namespace
