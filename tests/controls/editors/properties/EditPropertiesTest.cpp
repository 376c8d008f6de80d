/*
 * Checks the settings object that editors share: explicitly assigned values win over a values
 * provider, changes are batched into notifications, and settings are copied, written to form text,
 * validated and listed. Tests on the fixture start with a fresh FProps whose change handler counts
 * into FChanges, so a test can zero the counter and see how many notifications one step gives.
 * Small local classes play the provider, the editor under validation and the listeners of a
 * repository item. The registry test shuts FUnits down itself, so it must do that after its other
 * checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EditorsFixture.h"
#include "chart/FormText.h"
#include "controls/editors/base/EditorTexts.h"
#include "controls/editors/properties/EditRepository.h"
#include "platform/rtl/CodePage.h"
#include "properties/TestProperties.h"

namespace {

// A provider that refuses editing and answers its own defaults.
class TRefusingProvider : public TuiCustomEditDefaultValuesProvider {
 public:
  // No owner is passed, so each test decides how long its provider lives, on the stack or in a
  // unique_ptr.
  TRefusingProvider() : TuiCustomEditDefaultValuesProvider(nullptr) {}
  bool EditableDefault() override { return false; }
  bool ReadOnlyByDefault() override { return true; }
  TAlignment HorzAlignmentDefault() override { return taRightJustify; }
  // 9.5 differs from the 0 a limit has without a provider, so a test can tell which of the two
  // answered.
  double UpperLimit() override { return 9.5; }
};

class EditPropertiesTest : public EditorsTest {
 protected:
  // The base fixture is set up before FProps is made, and TearDown goes the other way round.
  void SetUp() override {
    EditorsTest::SetUp();
    FProps = std::make_unique<TTestEditProperties>(nullptr);
    // The handler captures the fixture; a test that assigns its own handler to FProps stops
    // FChanges from counting.
    FProps->OnPropertiesChanged = [this](TObject*) { ++FChanges; };
  }
  void TearDown() override {
    // Freed before the base fixture is torn down, so the properties do not outlive what
    // EditorsTest set up.
    FProps.reset();
    EditorsTest::TearDown();
  }
  std::unique_ptr<TTestEditProperties> FProps;
  int FChanges = 0;
};

TEST_F(EditPropertiesTest, ExplicitReadOnlyFalseOverridesARefusingProviderAndUnassignedLetsItDecide) {
  TRefusingProvider provider;
  FProps->SetValuesProvider(&provider);
  EXPECT_TRUE(FProps->GetReadOnly());
  EXPECT_FALSE(FProps->CanModifyValue());
  FProps->SetReadOnly(false);
  // Assigning false counts as an assignment, although false is also what the properties answer
  // with no provider. This flag, not the value, is what overrides the provider.
  EXPECT_TRUE(FProps->AssignedValues()->ReadOnly());
  EXPECT_FALSE(FProps->GetReadOnly());
  EXPECT_TRUE(FProps->CanModifyValue());
  // Without the explicit value a provider that allows reading but refuses editing still refuses.
  FProps->AssignedValues()->SetReadOnly(false);
  // With the flag cleared the earlier false no longer counts, and the provider's refusal applies
  // again.
  EXPECT_FALSE(FProps->CanModifyValue());
  FProps->SetValuesProvider(nullptr);
  EXPECT_TRUE(FProps->CanModifyValue());
}

TEST_F(EditPropertiesTest, LimitsComeFromTheirOwnValueOnlyOnceAssigned) {
  TRefusingProvider provider;
  FProps->SetValuesProvider(&provider);
  EXPECT_EQ(FProps->GetMaxValue(), 9.5);
  EXPECT_EQ(FProps->GetMinValue(), 0.0);
  // Zero is the interesting value: it equals the limit of an object that was never assigned one,
  // so only the flag can turn the answer from 9.5 into 0.
  FProps->SetMaxValue(0);
  EXPECT_TRUE(FProps->AssignedValues()->MaxValue());
  EXPECT_EQ(FProps->GetMaxValue(), 0.0);
  const int before = FChanges;
  FProps->SetMaxValue(0);  // same value, flag set: nothing
  EXPECT_EQ(FChanges, before);
}

// The four settings are made outside a bracket and the counter is zeroed after them, so the single
// change counted at the end belongs to the reset alone, however many values it clears.
TEST_F(EditPropertiesTest, ResetToDefaultsInsideAnUpdateGivesOneChange) {
  FProps->SetMaxValue(3);
  FProps->SetMinValue(1);
  FProps->SetReadOnly(true);
  FProps->GetAlignment()->SetHorz(taCenter);
  FChanges = 0;
  FProps->BeginUpdate();
  FProps->ResetToDefaults();
  EXPECT_EQ(FChanges, 0);
  FProps->EndUpdate();
  EXPECT_EQ(FChanges, 1);
  EXPECT_FALSE(FProps->AssignedValues()->MaxValue());
  EXPECT_FALSE(FProps->AssignedValues()->MinValue());
  EXPECT_FALSE(FProps->AssignedValues()->ReadOnly());
  EXPECT_FALSE(FProps->InnerAlignment()->IsHorzAssigned());
}

TEST_F(EditPropertiesTest, ChangesAreCountedThroughNestedBracketsLocksAndADyingOwner) {
  FProps->BeginUpdate();
  FProps->BeginUpdate();
  FProps->SetAutoSelect(false);
  FProps->SetTransparent(true);
  FProps->EndUpdate();
  // Two settings changed, but the inner EndUpdate only takes the nesting from 2 to 1. The outer
  // one then reports both changes as one.
  EXPECT_EQ(FChanges, 0);
  FProps->EndUpdate();
  EXPECT_EQ(FChanges, 1);
  // An outermost bracket that ends without notification drops what was pending.
  FProps->BeginUpdate();
  FProps->SetAutoSelect(true);
  FProps->EndUpdate(false);
  EXPECT_EQ(FChanges, 1);
  FProps->EndUpdate();  // unbalanced: nothing
  EXPECT_EQ(FChanges, 1);
  // Locked changes are only remembered; the next bracket starts clean.
  FProps->SetChangesLocked(true);
  FProps->SetButtonLayoutMode(2);
  EXPECT_EQ(FChanges, 1);
  EXPECT_TRUE(FProps->ChangedPending());
  FProps->SetChangesLocked(false);
  FProps->SetButtonLayoutMode(1);
  // Unlocking and the next change add one notification together, from 1 to 2, so the change made
  // under the lock gets none of its own.
  EXPECT_EQ(FChanges, 2);
  // The handler runs with the depth raised.
  Integer depth = -1;
  // Starting from -1, depth shows both that the handler ran and that it ran at depth 1; afterwards
  // the depth must be back at 0.
  FProps->OnPropertiesChanged = [&](TObject*) { depth = FProps->ChangedEventDepth(); };
  FProps->SetTransparent(false);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(FProps->ChangedEventDepth(), 0);

  // Properties of an owner that is being destroyed keep the change for later.
  struct TDyingOwner : TComponent {
    // The properties get the component as their owner, which is how they can find out that it is
    // being destroyed.
    TDyingOwner() : TComponent(nullptr) { Props = std::make_unique<TTestEditProperties>(this); }
    std::unique_ptr<TTestEditProperties> Props;
  } owner;
  int ownerChanges = 0;
  owner.Props->OnPropertiesChanged = [&](TObject*) { ++ownerChanges; };
  owner.Props->SetReadOnly(true);
  EXPECT_EQ(ownerChanges, 1);
  // Marks the component as being destroyed without freeing it, so its properties can still be
  // changed and inspected.
  owner.Destroying();
  owner.Props->SetReadOnly(false);
  EXPECT_EQ(ownerChanges, 1);
  EXPECT_TRUE(owner.Props->ChangedPending());
}

TEST_F(EditPropertiesTest, AlignmentShowsTheDefaultWithoutAssigningIt) {
  EXPECT_EQ(FProps->GetAlignment()->GetHorz(), taLeftJustify);
  TRefusingProvider provider;
  FProps->SetValuesProvider(&provider);
  TuiEditAlignment* a = FProps->GetAlignment();
  // The returned object shows the provider's right alignment, yet neither it nor the inner
  // alignment counts as assigned. Otherwise merely reading the property would cause the default to
  // be stored.
  EXPECT_EQ(a->GetHorz(), taRightJustify);
  EXPECT_FALSE(a->IsHorzAssigned());
  EXPECT_FALSE(FProps->InnerAlignment()->IsHorzAssigned());
  EXPECT_FALSE(FProps->IsAlignmentStored());
  // A change through the returned object reaches the stored alignment and is reported.
  FChanges = 0;
  a->SetVert(taVCenter);
  EXPECT_EQ(FProps->InnerAlignment()->GetVert(), taVCenter);
  EXPECT_EQ(FChanges, 1);
  // The vertical setting alone is enough to make the alignment stored; the horizontal one is
  // assigned only in the next step, where centre then wins over the provider's right.
  EXPECT_TRUE(FProps->IsAlignmentStored());
  FProps->GetAlignment()->SetHorz(taCenter);
  EXPECT_TRUE(FProps->InnerAlignment()->IsHorzAssigned());
  EXPECT_EQ(FProps->GetAlignment()->GetHorz(), taCenter);
}

// Properties that show a number rounded to a whole one, but as it is while edited.
class TRoundingProperties : public TTestEditProperties {
 public:
  using TTestEditProperties::TTestEditProperties;
  // While focused the value passes through as it is, so the comparison must ask for the unfocused
  // form to see any rounding. Null also passes through, which keeps it different from 0. For
  // example, 1.2 and 1.4 both become 1 and compare equal, while 1.6 becomes 2.
  void DeriveDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override {
    ADisplayValue = AEditFocused || VarIsNull(AEditValue) ? AEditValue : Variant(static_cast<Integer>(std::lround(VarToDouble(AEditValue))));
  }
};

// Two values compare by what the editor shows for them when it is not being edited.
TEST_F(EditPropertiesTest, DisplayValuesCompareAsShownOutsideEditing) {
  TRoundingProperties rounding(nullptr);
  const struct {
    Variant A, B;
    bool Plain, Rounded;
  } kCases[] = {{Variant(5), Variant(5), true, true},
                {Variant(1.2), Variant(1.4), false, true},
                {Variant(1.2), Variant(1.6), false, false},
                {Null(), Null(), true, true},
                {Null(), Variant(0), false, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(VarToStr(c.A) + " ~ " + VarToStr(c.B));
    // FProps does no rounding, so the same pairs show what the override changes: only 1.2 against
    // 1.4 gets a different answer.
    EXPECT_EQ(FProps->CompareDisplayValues(c.A, c.B), c.Plain);
    EXPECT_EQ(rounding.CompareDisplayValues(c.A, c.B), c.Rounded);
  }
}

TEST_F(EditPropertiesTest, AssignCopiesSettingsAndOnValidateButNotOnPopupClosed) {
  TTestEditProperties src(nullptr);
  int validated = 0, closed = 0;
  src.OnValidate = [&](TObject*, Variant&, AnsiString&, bool&) { ++validated; };
  src.OnPopupClosed = [&](TObject*, TuiPopupCloseReason) { ++closed; };
  // A maximum of 0 and a read-only of false look like unassigned values, so the copy is right only
  // if the assigned flags travel with them.
  src.SetMaxValue(0);
  src.SetReadOnly(false);
  src.SetAutoSelect(false);
  src.ClearKey = 46;
  src.GetAlignment()->SetHorz(taCenter);
  src.Buttons()->Add();
  // The source has no minimum assigned; giving the target one shows that Assign also clears flags
  // the source lacks, rather than merging the two.
  FProps->SetMinValue(4);
  FChanges = 0;
  FProps->Assign(&src);
  // Several settings, a handler and a button are copied, but the listener hears of one change.
  EXPECT_EQ(FChanges, 1);
  ASSERT_TRUE(FProps->OnValidate);
  EXPECT_FALSE(FProps->OnPopupClosed);
  EXPECT_TRUE(FProps->AssignedValues()->MaxValue());
  EXPECT_FALSE(FProps->AssignedValues()->MinValue());
  EXPECT_TRUE(FProps->AssignedValues()->ReadOnly());
  EXPECT_FALSE(FProps->GetReadOnly());
  EXPECT_FALSE(FProps->GetAutoSelect());
  EXPECT_EQ(FProps->ClearKey, 46);
  EXPECT_EQ(FProps->GetAlignment()->GetHorz(), taCenter);
  EXPECT_TRUE(FProps->InnerAlignment()->IsHorzAssigned());
  EXPECT_EQ(FProps->Buttons()->Count(), 1);
  EXPECT_EQ(FProps->GetOperationFlags(), 32);
}

TEST_F(EditPropertiesTest, LimitsReachTheFormTextThroughTheFlagAtZeroAndThroughThePropertyOtherwise) {
  TTestPropertiesHolder zero(nullptr);
  zero.SetName("Zero");
  zero.GetProperties()->SetMaxValue(0);
  const std::string zeroText = Text(&zero);
  EXPECT_NE(zeroText.find("Properties.AssignedValues.MaxValue = True"), std::string::npos) << zeroText;
  // This search cannot match the flag's line, where "AssignedValues." stands between "Properties."
  // and "MaxValue".
  EXPECT_EQ(zeroText.find("Properties.MaxValue"), std::string::npos) << zeroText;
  EXPECT_EQ(zeroText.find("ReadOnly"), std::string::npos) << zeroText;

  TTestPropertiesHolder five(nullptr);
  five.SetName("Five");
  five.GetProperties()->SetMaxValue(5);
  five.GetProperties()->SetReadOnly(false);
  const std::string fiveText = Text(&five);
  EXPECT_NE(fiveText.find("Properties.MaxValue = 5"), std::string::npos) << fiveText;
  // For 5 the property line is enough, because reading it back assigns the value and so raises the
  // flag, as the checks on back5 show. A maximum of 0 has no property line and depends on the
  // flag's line instead.
  EXPECT_EQ(fiveText.find("AssignedValues.MaxValue"), std::string::npos) << fiveText;
  EXPECT_NE(fiveText.find("Properties.ReadOnly = False"), std::string::npos) << fiveText;

  TTestPropertiesHolder back0(nullptr), back5(nullptr);
  Read(&back0, zeroText);
  Read(&back5, fiveText);
  EXPECT_TRUE(back0.GetProperties()->AssignedValues()->MaxValue());
  EXPECT_EQ(back0.GetProperties()->GetMaxValue(), 0.0);
  EXPECT_TRUE(back5.GetProperties()->AssignedValues()->MaxValue());
  EXPECT_EQ(back5.GetProperties()->GetMaxValue(), 5.0);
  EXPECT_TRUE(back5.GetProperties()->AssignedValues()->ReadOnly());
  EXPECT_FALSE(back5.GetProperties()->AssignedValues()->MinValue());
}

TEST_F(EditPropertiesTest, AFreedProviderIsNeverUsed) {
  // Held by pointer so that it can be freed in the middle of the test while two properties objects
  // still refer to it. Both must forget it, and then answer their own defaults: not read-only, a
  // maximum of 0 and left alignment.
  auto provider = std::make_unique<TRefusingProvider>();
  TTestEditProperties other(nullptr);
  FProps->SetValuesProvider(provider.get());
  other.SetValuesProvider(provider.get());
  provider.reset();
  EXPECT_EQ(FProps->GetValuesProvider(), nullptr);
  EXPECT_EQ(other.GetValuesProvider(), nullptr);
  EXPECT_FALSE(FProps->GetReadOnly());
  EXPECT_EQ(FProps->GetMaxValue(), 0.0);
  EXPECT_EQ(FProps->GetAlignment()->GetHorz(), taLeftJustify);
  EXPECT_TRUE(FProps->CanModifyValue());
}

TEST_F(EditPropertiesTest, EveryPropertiesObjectIsInTheLiveListWhileItLives) {
  // Counted relative to the start, since the fixture's FProps is already alive and in the list.
  const auto count = uiLiveEditProperties().size();
  {
    TTestEditProperties p(nullptr);
    EXPECT_EQ(uiLiveEditProperties().size(), count + 1);
    EXPECT_EQ(uiLiveEditProperties().back(), &p);
    // The copy has the same class but no owner, and it enters the list too. The caller owns it,
    // and the unique_ptr frees it before p at the end of the block.
    std::unique_ptr<TuiCustomEditProperties> copy(p.CreateEmptyCopy());
    EXPECT_EQ(copy->ClassType(), TTestEditProperties::StaticClass());
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(uiLiveEditProperties().size(), count + 2);
  }
  EXPECT_EQ(uiLiveEditProperties().size(), count);
}

// An editor as the validation sees it.
class TValidationHost : public IuiEditValidationHost {
 public:
  TObject* ValidationSender() override { return &Sender; }
  TuiCustomEditProperties* OwnProperties() override { return Own; }
  TuiCustomEditProperties* RepositoryItemProperties() override { return Item; }
  // Differs from the values the test passes in, so a value reloaded from the inner edit can be
  // recognised.
  AnsiString InnerEditText() override { return "typed"; }
  TObject Sender;
  TuiCustomEditProperties* Own = nullptr;
  TuiCustomEditProperties* Item = nullptr;
};

TEST_F(EditPropertiesTest, ValidationFillsTheTextAndRunsOwnThenItemHandlers) {
  TTestEditProperties item(nullptr);
  TValidationHost host;
  host.Own = FProps.get();
  host.Item = &item;
  std::string order;
  // The error text is already filled in when the handler runs, so a handler may keep it or replace
  // it.
  FProps->OnValidate = [&](TObject* Sender, Variant&, AnsiString& Text, bool& Error) {
    EXPECT_EQ(Sender, &host.Sender);
    EXPECT_EQ(Text, "Введено недопустимое значение. Используйте клавишу ESC, чтобы отказаться от изменений"_cp1251);
    order += "own ";
    Error = true;
  };
  item.OnValidate = [&](TObject*, Variant&, AnsiString&, bool&) { order += "item"; };
  Variant value("7");
  AnsiString text;
  bool error = false;
  FProps->ValidateDisplayValue(value, text, error, &host);
  // The error set by the first handler does not keep the item's handler from running, and it is
  // still set at the end.
  EXPECT_EQ(order, "own item");
  EXPECT_TRUE(error);
  // Left unchanged by handlers that set the error: reloaded from the inner edit.
  EXPECT_EQ(VarToStr(value), "typed");
  // A handler that replaces the value keeps its value.
  FProps->OnValidate = [](TObject*, Variant& V, AnsiString&, bool& Error) {
    V = Variant("8");
    Error = true;
  };
  item.OnValidate = nullptr;
  value = Variant("7");
  // Here the handler changed "7" to "8" itself, so despite the error the value is not reloaded as
  // "typed".
  FProps->ValidateDisplayValue(value, text, error, &host);
  EXPECT_EQ(VarToStr(value), "8");
}

// Writes to a log shared by reference, so the order of calls across several listeners can be read
// from one string. The log must outlive the listeners.
class TRecordingListener : public IuiEditRepositoryItemListener {
 public:
  TRecordingListener(std::string& ALog, const char* AName) : Log(ALog), Name(AName) {}
  void ItemRemoved(TuiEditRepositoryItem*) override { Log += std::string("removed ") + Name + " "; }
  void PropertiesChanged(TuiEditRepositoryItem*) override { Log += std::string("changed ") + Name + " "; }
  std::string& Log;
  const char* Name;
};

TEST_F(EditPropertiesTest, ARepositoryItemTellsItsListenersTheLastAddedFirst) {
  TuiEditRepository repository(nullptr);
  repository.SetName("Repo");
  TuiEditRepositoryItem* item = repository.NewItem(TuiEditRepositoryItem::StaticClass());
  EXPECT_EQ(repository.Count(), 1);
  EXPECT_EQ(item->GetParentComponent(), &repository);
  std::string log;
  TRecordingListener first(log, "first"), second(log, "second");
  item->AttachListener(&first);
  item->AttachListener(&second);
  // Attaching the same listener again neither adds an entry nor moves it: the count stays 2, and
  // "second" is still told before "first".
  item->AttachListener(&first);
  EXPECT_EQ(item->ListenerCount(), 2);
  item->Properties()->SetReadOnly(true);
  EXPECT_EQ(log, "changed second changed first ");
  AnsiString base;
  item->ItemNameBase(base);
  EXPECT_EQ(base, "RepoItem");
  log.clear();
  item->DetachListener(&second);
  // The item is deleted directly, not through the repository. It tells the one listener left and
  // takes itself out of the repository, whose count falls to 0.
  delete item;
  EXPECT_EQ(log, "removed first ");
  EXPECT_EQ(repository.Count(), 0);
}

// Five classes standing for the editors' Properties classes, registered with the editors' texts.
#define TEST_PROPERTIES_CLASS(Name)                                    \
  class Name : public TTestEditProperties {                            \
    DECLARE_METACLASS(Name, TTestEditProperties)                       \
   public:                                                             \
    using TTestEditProperties::TTestEditProperties;                    \
  };                                                                   \
  DEFINE_METACLASS(Name)
// Each class needs a metaclass of its own, because the registry is given classes and returns them
// by position.
TEST_PROPERTIES_CLASS(TTestTextProps)
TEST_PROPERTIES_CLASS(TTestMaskProps)
TEST_PROPERTIES_CLASS(TTestComboProps)
TEST_PROPERTIES_CLASS(TTestPopupProps)
TEST_PROPERTIES_CLASS(TTestCheckProps)

TEST_F(EditPropertiesTest, TheRegistryKeepsTheDescriptionsSortedAndRegistersNoStreamingClass) {
  TuiRegisteredClasses* registry = EditPropertiesRegistry();
  EXPECT_EQ(registry, EditPropertiesRegistry());
  EXPECT_TRUE(registry->GetSorted());
  // Registered out of alphabetical order on purpose, so that the sorted result below cannot come
  // from the order of the calls.
  registry->Register(TTestTextProps::StaticClass(), uiEditorText(sEditTextEditDescription));
  registry->Register(TTestMaskProps::StaticClass(), uiEditorText(sEditMaskEditDescription));
  registry->Register(TTestComboProps::StaticClass(), uiEditorText(sEditComboBoxDescription));
  registry->Register(TTestPopupProps::StaticClass(), uiEditorText(sEditPopupEditDescription));
  registry->Register(TTestCheckProps::StaticClass(), uiEditorText(sEditCheckBoxDescription));
  ASSERT_EQ(registry->GetCount(), 5);
  const char* names[] = {"CheckBox", "ComboBox", "MaskEdit", "PopupEdit", "TextEdit"};
  const TClass classes[] = {TTestCheckProps::StaticClass(), TTestComboProps::StaticClass(),
                            TTestMaskProps::StaticClass(), TTestPopupProps::StaticClass(),
                            TTestTextProps::StaticClass()};
  for (Integer i = 0; i < 5; ++i) {
    // Only the part before the bar is expected here, "TextEdit" for instance, while the registered
    // text goes on with a longer explanation. The class at each position must have moved along
    // with its description.
    EXPECT_EQ(registry->DescriptionAt(i), names[i]);
    EXPECT_EQ(registry->ClassAt(i), classes[i]);
  }
  EXPECT_EQ(uiEditorText(sEditTextEditDescription), "TextEdit|Represents a single line text editor");
  // Being in this registry does not make a class known to GetClass by name.
  EXPECT_EQ(GetClass("TTestTextProps"), nullptr);
  // Shut-down frees the registry; the next use makes a new, empty one.
  FUnits->Finalize();
  FUnits.reset();
  EXPECT_EQ(EditPropertiesRegistry()->GetCount(), 0);
  // The check above made a registry again after FUnits was gone, so the lists are released by hand
  // here.
  DoneEditPropertiesLists();
}

}  // namespace
