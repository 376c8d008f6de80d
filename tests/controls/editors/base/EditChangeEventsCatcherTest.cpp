/*
 * Exercises the catcher that holds back an editor's change notifications between Lock(true) and
 * the matching Lock(false, ...). Records made under nested holds collapse to one per kind and
 * reach the editor at the outermost release, where the test editor logs them in Calls. The cases
 * cover the firing order, the states that suppress firing, the handlers that enable it, and a
 * handler that takes a hold of its own.
 */
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "base/TestEditor.h"
#include "controls/editors/EditErrors.h"
#include "controls/editors/base/EditChangeEventsCatcher.h"

namespace {

using TCalls = std::vector<std::string>;

class EditChangeEventsCatcherTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    FEditor = std::make_unique<TTestEditor>();
    FCatcher = std::make_unique<TuiEditChangeEventsCatcher>(FEditor.get());
    // Empty handlers are enough: the tests read the editor's Calls log, but an event with no
    // handler assigned is not logged at all.
    FEditor->OwnProperties()->OnChange = [](TObject*) {};
    FEditor->OwnProperties()->OnEditValueChanged = [](TObject*) {};
  }
  void TearDown() override {
    // The catcher was built on a raw pointer to the editor, so it goes first.
    FCatcher.reset();
    FEditor.reset();
    EditorsTest::TearDown();
  }
  // Two changes of each kind recorded under two holds.
  void RecordUnderNestedLocks() {
    // The hold depth runs 1, 2, 1, so the caller still owes one Lock(false, ...). The value change
    // is recorded first here, which shows that the firing order does not follow the recording
    // order. The inner release asks for firing, yet must fire nothing while the outer hold
    // remains.
    FCatcher->Lock(true);
    FCatcher->RecordEditValueChanged();
    FCatcher->RecordChange();
    FCatcher->Lock(true);
    FCatcher->RecordChange();
    FCatcher->RecordEditValueChanged();
    FCatcher->Lock(false, true);
  }
  std::unique_ptr<TTestEditor> FEditor;
  std::unique_ptr<TuiEditChangeEventsCatcher> FCatcher;
};

TEST_F(EditChangeEventsCatcherTest, TheOutermostUnlockFiresEachRecordedEventOnceChangeFirst) {
  RecordUnderNestedLocks();
  EXPECT_TRUE(FCatcher->IsLocked());
  EXPECT_TRUE(FEditor->Calls.empty());
  // Depth goes from 1 to 0: the four records, two of each kind, come out as two calls.
  FCatcher->Lock(false, true);
  EXPECT_FALSE(FCatcher->IsLocked());
  EXPECT_EQ(FEditor->Calls, (TCalls{"change", "edit value changed"}));
  // An unlock too many does nothing.
  FCatcher->Lock(false, true);
  EXPECT_EQ(FEditor->Calls.size(), 2u);
  EXPECT_FALSE(FCatcher->IsLocked());
}

TEST_F(EditChangeEventsCatcherTest, NothingFiresWhenTheLastUnlockSaysSoOrTheEditorIsLoadingOrGoing) {
  struct TCase {
    const char* Name;
    bool Invoke;
    bool Loading;
    bool Destroying;
  } cases[] = {{"last unlock without firing", false, false, false},
               {"loading", true, true, false},
               {"destroying", true, false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FEditor->Calls.clear();
    // Both flags are written in every case, so the destroying case also switches off the loading
    // state left by the one before it.
    FEditor->SetState(TComponentStateFlag::csLoading, c.Loading);
    FEditor->SetState(TComponentStateFlag::csDestroying, c.Destroying);
    RecordUnderNestedLocks();
    FCatcher->Lock(false, c.Invoke);
    EXPECT_FALSE(FCatcher->IsLocked());
    EXPECT_TRUE(FEditor->Calls.empty());
  }
  // What was recorded then is forgotten by the next hold.
  FEditor->SetState(TComponentStateFlag::csLoading, false);
  FEditor->SetState(TComponentStateFlag::csDestroying, false);
  FCatcher->Lock(true);
  EXPECT_FALSE(FCatcher->ChangePending());
  EXPECT_FALSE(FCatcher->EditValueChangedPending());
  // With both states cleared and firing requested, only the forgotten records can keep the log
  // empty.
  FCatcher->Lock(false, true);
  EXPECT_TRUE(FEditor->Calls.empty());
}

TEST_F(EditChangeEventsCatcherTest, AnEventFiresOnlyWhenAHandlerIsAssignedInTheOwnOrTheItemProperties) {
  TuiCustomEditProperties item(nullptr);
  // WithItem decides whether the editor points at the item properties; without it their handlers
  // count for nothing. A handler in either set is enough for its event, so the last case gets one
  // event from each.
  struct TCase {
    const char* Name;
    bool OwnChange, OwnValue, ItemChange, ItemValue, WithItem;
    TCalls Expected;
  } cases[] = {
      {"no handlers", false, false, false, false, false, {}},
      {"own OnEditValueChanged only", false, true, false, false, false, {"edit value changed"}},
      {"item's OnChange only", false, false, true, false, true, {"change"}},
      {"item's handlers without the item in use", false, false, true, true, false, {}},
      {"own OnChange and item's OnEditValueChanged", true, false, false, true, true, {"change", "edit value changed"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FEditor->Calls.clear();
    TuiCustomEditProperties* own = FEditor->OwnProperties();
    own->OnChange = c.OwnChange ? TNotifyEvent([](TObject*) {}) : nullptr;
    own->OnEditValueChanged = c.OwnValue ? TNotifyEvent([](TObject*) {}) : nullptr;
    item.OnChange = c.ItemChange ? TNotifyEvent([](TObject*) {}) : nullptr;
    item.OnEditValueChanged = c.ItemValue ? TNotifyEvent([](TObject*) {}) : nullptr;
    FEditor->ItemProperties = c.WithItem ? &item : nullptr;
    RecordUnderNestedLocks();
    FCatcher->Lock(false, true);
    EXPECT_EQ(FEditor->Calls, c.Expected);
  }
  // The item is local to this test and dies before TearDown destroys the editor, so the pointer to
  // it must not stay behind.
  FEditor->ItemProperties = nullptr;
}

TEST_F(EditChangeEventsCatcherTest, AChangeHandlerThatHoldsTheEventsAgainDoesNotSwallowThePendingValueChange) {
  int values = 0;
  // This runs in the middle of the outermost release. Taking a new hold forgets earlier records,
  // so the value change still waiting to fire has to survive the handler's hold.
  FEditor->OwnProperties()->OnChange = [this](TObject*) {
    FCatcher->Lock(true);
    FCatcher->RecordChange();  // held and fired by this handler's own release
    FCatcher->Lock(false, false);
  };
  FEditor->OwnProperties()->OnEditValueChanged = [&](TObject*) { ++values; };
  RecordUnderNestedLocks();
  FCatcher->Lock(false, true);
  EXPECT_EQ(FEditor->Calls, (TCalls{"change", "edit value changed"}));
  EXPECT_EQ(values, 1);
}

TEST_F(EditChangeEventsCatcherTest, OnlyAnEditorCanHaveOne) {
  TComponent plain(nullptr);
  // Braces make this a temporary; with parentheses the statement would parse as the declaration of
  // a reference named plain.
  EXPECT_THROW(TuiEditChangeEventsCatcher{&plain}, EuiEditError);
  EXPECT_THROW(TuiEditChangeEventsCatcher{nullptr}, EuiEditError);
}

}  // namespace
