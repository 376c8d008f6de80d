#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorsFixture.h"
#include "controls/editors/text/TextEditProperties.h"
#include "platform/rtl/CodePage.h"

namespace {

// Answers from public fields that a test fills in after attaching it. The defaults are 0, false
// and empty, so a test sets just the values it needs.
class TLimitProvider : public TuiCustomEditDefaultValuesProvider {
 public:
  using TuiCustomEditDefaultValuesProvider::TuiCustomEditDefaultValuesProvider;
  Integer LengthLimit() override { return Limit; }
  // Replaces the string whatever it held, so with Display left empty the provider's format is
  // empty too.
  void FormatForDisplay(AnsiString& S) override { S = Display; }
  void FormatForEditing(AnsiString& S) override { S = Editing; }
  bool HasTextHook() override { return TextHook; }
  double UpperLimit() override { return Upper; }
  double LowerLimit() override { return Lower; }
  // Logs the argument of each call, which lets a test check both whether the provider was asked
  // and with which flag.
  bool HasDisplayFormatFor(bool AFlag) override {
    Asked.push_back(AFlag);
    return HasDisplayFormat;
  }
  Integer Limit = 0;
  bool HasDisplayFormat = false;
  std::vector<bool> Asked;
  AnsiString Display, Editing;
  bool TextHook = false;
  double Upper = 0, Lower = 0;
};

class TextEditPropertiesTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    Props = std::make_unique<TuiTextEditProperties>(nullptr);
    // Counts notifications for the tests. A test that puts in its own handler stops this count.
    Props->OnPropertiesChanged = [this](TObject*) { ++Changes; };
  }
  void TearDown() override {
    // The properties hold a bare pointer to the provider, so they go first.
    Props.reset();
    Provider.reset();
    EditorsTest::TearDown();
  }
  // The fixture keeps ownership and the returned pointer is for filling in the fields. Tests that
  // do not call this run without a provider.
  TLimitProvider* MakeProvider() {
    Provider = std::make_unique<TLimitProvider>(nullptr);
    Props->SetValuesProvider(Provider.get());
    return Provider.get();
  }
  // Declared before Props, so members destroyed in reverse order also let the properties go before
  // the provider.
  std::unique_ptr<TLimitProvider> Provider;
  std::unique_ptr<TuiTextEditProperties> Props;
  int Changes = 0;
};

TEST_F(TextEditPropertiesTest, DefaultsAndEditingKinds) {
  EXPECT_EQ(Props->GetEditingStyle(), tekEdit);
  EXPECT_TRUE(Props->GetFixedListHighlight());
  EXPECT_TRUE(Props->GetHideSelection());
  EXPECT_TRUE(Props->GetIncrementalSearch());
  EXPECT_EQ(Props->GetImeMode(), imDontCare);
  EXPECT_EQ(Props->GetMaxLength(), 0);
  EXPECT_EQ(Props->GetLookupPageSize(), 8);
  EXPECT_TRUE(Props->CanValidate());
  EXPECT_TRUE(Props->CanRestoreValue());
  // The text editor's own flags join the base's.
  EXPECT_EQ(Props->GetOperationFlags() & 0x15E, 0x15E);
  // One setting moves two answers: the editing kind becomes tekNoEdit and a value can no longer be
  // restored.
  Props->SetTextEntryDisabled(true);
  EXPECT_EQ(Props->GetEditingStyle(), tekNoEdit);
  EXPECT_FALSE(Props->CanRestoreValue());
}

TEST_F(TextEditPropertiesTest, MaxLengthFollowsTheProviderUntilAssigned) {
  TLimitProvider* provider = MakeProvider();
  provider->Limit = 12;
  EXPECT_EQ(Props->GetMaxLength(), 12);
  // A limit that comes from the provider is not the properties' own and so is not marked for
  // storing.
  EXPECT_FALSE(Props->IsMaxLengthStored());
  Changes = 0;
  // The clamped 0 still counts as assigned, so it hides the provider's 12 rather than falling back
  // to it.
  Props->SetMaxLength(-4);  // clamped
  EXPECT_EQ(Props->GetMaxLength(), 0);
  EXPECT_TRUE(Props->AssignedValues()->MaxLength());
  EXPECT_EQ(Changes, 1);
  Props->SetMaxLength(0);  // assigned and unchanged: nothing
  EXPECT_EQ(Changes, 1);
  // Clearing the flag is a change of its own: the limit goes from 0 back to 12 and a second
  // notification follows.
  Props->AssignedValues()->SetMaxLength(false);
  EXPECT_EQ(Props->GetMaxLength(), 12);
  EXPECT_EQ(Changes, 2);
}

TEST_F(TextEditPropertiesTest, ViewModeCombinesButtonLayoutAndTextEntry) {
  // Mode 0 allows typing with layout 0. Modes 1 to 3 disable typing and use the layout one below
  // the mode, so mode 3 gives layout 2.
  struct Case {
    Integer Mode;
    Byte Layout;
    bool Disabled;
  };
  // Each row differs from the mode before it, so each must notify. Going from 3 to 0 changes both
  // the layout and text entry, still with one notification. Mode 0 comes last so that setting it
  // again below is no change.
  for (const Case c : {Case{1, 0, true}, Case{2, 1, true}, Case{3, 2, true}, Case{0, 0, false}}) {
    Changes = 0;
    Props->SetViewMode(c.Mode);
    EXPECT_EQ(Props->GetViewMode(), c.Mode);
    EXPECT_EQ(Props->GetButtonLayoutMode(), c.Layout) << c.Mode;
    EXPECT_EQ(Props->GetTextEntryDisabled(), c.Disabled) << c.Mode;
    EXPECT_EQ(Changes, 1) << "one notification per change, mode " << c.Mode;
  }
  Changes = 0;
  Props->SetViewMode(0);
  EXPECT_EQ(Changes, 0);
}

TEST_F(TextEditPropertiesTest, FixedListHighlightNotifiesOnlyForFixedLists) {
  // The properties are of kind tekEdit here: the new value is stored, but nothing shown depends on
  // it and no notification is sent.
  Props->SetFixedListHighlight(false);
  EXPECT_FALSE(Props->GetFixedListHighlight());
  EXPECT_EQ(Changes, 0);
}

TEST_F(TextEditPropertiesTest, DisplayTextIsMaskedOrCaseConverted) {
  AnsiString text = "Ёлка ab"_cp1251;
  Props->SetCharCase(ecUpperCase);
  // The text is converted in place and handed on from step to step, so each expectation builds on
  // the one before.
  Props->TransformDisplayText(text);
  EXPECT_EQ(text, "ЁЛКА AB"_cp1251);
  Props->SetCharCase(ecLowerCase);
  Props->TransformDisplayText(text);
  EXPECT_EQ(text, "ёлка ab"_cp1251);
  Props->SetEchoMode(eemPassword);
  Props->TransformDisplayText(text);
  // Seven characters, the space included, give seven stars in code page 1251, where each letter is
  // one byte. The mask replaces the case-converted text.
  EXPECT_EQ(text, "*******");
  Props->SetPasswordChar('#');
  // A fresh text, because the first one already consists of stars.
  AnsiString two = "ab";
  Props->TransformDisplayText(two);
  EXPECT_EQ(two, "##");
}

TEST_F(TextEditPropertiesTest, LookupTextsCompareWithoutRegardToCase) {
  Props->GetLookupItems()->Add("Ёлка"_cp1251);
  Props->GetLookupItems()->Add("Ёлка"_cp1251);  // duplicates are kept
  EXPECT_EQ(Props->GetLookupItems()->Count(), 2);
  EXPECT_TRUE(Props->IsLookupItemText("ёЛКА"_cp1251));
  EXPECT_FALSE(Props->IsLookupItemText("ель"_cp1251));
  // Free text: anything goes, the case conversion applies.
  Props->SetCharCase(ecUpperCase);
  // The text is not among the lookup items and is accepted all the same. The check rewrites the
  // variant it was given, which is why v is read back in upper case.
  Variant v("ель"_cp1251);
  EXPECT_TRUE(Props->CheckDisplayValue(v, false));
  EXPECT_EQ(VarToStr(v), "ЕЛЬ"_cp1251);
  EXPECT_TRUE(Props->EditValueIsValid(Null(), false));
  EXPECT_TRUE(Props->EditValueIsValid(Variant(5), false));
}

TEST_F(TextEditPropertiesTest, ChangingTheLookupTextsNotifies) {
  Props->GetLookupItems()->Add("a");
  EXPECT_EQ(Changes, 1);
}

TEST_F(TextEditPropertiesTest, AssignCopiesTheFormatsOnlyWhereAssigned) {
  TuiTextEditProperties src(nullptr);
  src.SetCharCase(ecLowerCase);
  src.SetEchoMode(eemPassword);
  src.SetPasswordChar('x');
  src.SetImeName("ru");
  src.SetEditFormat("0.00");
  src.SetMaxLength(7);
  src.GetLookupItems()->Add("b");
  src.GetLookupItems()->Add("a");
  src.SetLookupItemsSorted(true);
  src.SetEditWithDisplayFormat(true);
  // The source has no display format assigned, so this one has to be cleared by Assign, flag and
  // text alike.
  Props->SetDisplayFormat("#,##0");
  Changes = 0;
  Props->Assign(&src);
  // Many settings change, but they are reported together once.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Props->GetCharCase(), ecLowerCase);
  EXPECT_EQ(Props->GetEchoMode(), eemPassword);
  EXPECT_EQ(Props->GetPasswordChar(), 'x');
  EXPECT_EQ(Props->GetImeName(), "ru");
  EXPECT_TRUE(Props->GetEditWithDisplayFormat());
  EXPECT_FALSE(Props->AssignedValues()->DisplayFormat());
  EXPECT_EQ(Props->GetDisplayFormat(), "");
  EXPECT_TRUE(Props->AssignedValues()->EditFormat());
  EXPECT_EQ(Props->GetEditFormat(), "0.00");
  EXPECT_EQ(Props->GetMaxLength(), 7);
  ASSERT_EQ(Props->GetLookupItems()->Count(), 2);
  EXPECT_TRUE(Props->GetLookupItemsSorted());
  // "b" was added before "a", so "a" in front shows that the copied list is sorted.
  EXPECT_EQ(Props->GetLookupItems()->Strings(0), "a");
}

TEST_F(TextEditPropertiesTest, FormatChangeNotifiesWithTheFlagSet) {
  bool flagSeen = false;
  // The flag is read inside the notification because it is off again by the time FormatChanged
  // returns.
  Props->OnPropertiesChanged = [&](TObject*) { flagSeen = Props->IsFormatChanging(); };
  uiFormatController()->Refresh();
  static_cast<IuiFormatControllerListener*>(Props.get())->FormatChanged();
  EXPECT_TRUE(flagSeen);
  EXPECT_FALSE(Props->IsFormatChanging());
}

TEST_F(TextEditPropertiesTest, DisplayFormatFallsBackToTheProvider) {
  TLimitProvider* provider = MakeProvider();
  provider->Display = "0.0";
  EXPECT_EQ(Props->GetDisplayFormat(), "0.0");
  // An empty format is still an assigned one: it hides the provider's "0.0".
  Props->SetDisplayFormat("");
  EXPECT_EQ(Props->GetDisplayFormat(), "");
  EXPECT_FALSE(Props->AssignedValues()->IsDisplayFormatStored());  // not published by this class
}

TEST_F(TextEditPropertiesTest, PlainTextsDisplayAsTheyAre) {
  Variant display;
  Props->DeriveDisplayValue(Variant("abc"), display, false);
  EXPECT_EQ(VarToStr(display), "abc");
  // The variant still holds "abc" from the call above, so a null value has to overwrite it with an
  // empty text.
  Props->DeriveDisplayValue(Null(), display, true);
  EXPECT_EQ(VarToStr(display), "");
  Props->SetCharCase(ecUpperCase);
  WideString shown;
  Props->BuildDisplayText(Variant("abc"), false, false, shown);
  EXPECT_EQ(shown, WideString(u"ABC"));
  // Both sides are compared as shown, in upper case: "abc" and "ABC" are both "ABC", while "abd"
  // becomes "ABD" and differs.
  EXPECT_TRUE(Props->CompareDisplayValues(Variant("abc"), Variant("ABC")));
  EXPECT_FALSE(Props->CompareDisplayValues(Variant("abc"), Variant("abd")));
  AnsiString text;
  Props->GetInvalidValueText(1, text);
  EXPECT_EQ(text, "Значение выходит за границы"_cp1251);
}

// The flags telling which formats were set: copied, cleared and set each inside one notification,
// and what the format then falls back to.
TEST_F(TextEditPropertiesTest, AssignedFormatFlagsAreCopiedClearedAndSetInOneChange) {
  // With "0.0" from the provider, a cleared flag can be told from an assigned empty format, which
  // shows as "".
  MakeProvider()->Display = "0.0";
  TuiTextEditProperties src(nullptr);
  src.SetDisplayFormat("#0");
  src.SetEditFormat("0.00");
  struct TCase {
    const char* Road;
    std::function<void()> Act;
    bool Display, Edit;
    const char* ShownFormat;
  };
  // The rows run in order on the same object and build on each other. After the reset both flags
  // are off, the display flag comes on, the edit flag joins it, and taking the display flag away
  // leaves the edit flag set.
  const TCase cases[] = {
      // Only the flags travel: this object's own (empty) format is now the assigned one.
      {"assign", [&] { Props->SetAssignedValues(src.AssignedValues()); }, true, true, ""},
      {"reset", [&] { Props->ResetToDefaults(); }, false, false, "0.0"},
      {"display flag", [&] { Props->AssignedValues()->SetDisplayFormat(true); }, true, false, ""},
      {"edit flag", [&] { Props->AssignedValues()->SetEditFormat(true); }, true, true, ""},
      {"display flag off", [&] { Props->AssignedValues()->SetDisplayFormat(false); }, false, true, "0.0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Road);
    Changes = 0;
    c.Act();
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Props->AssignedValues()->DisplayFormat(), c.Display);
    EXPECT_EQ(Props->AssignedValues()->EditFormat(), c.Edit);
    EXPECT_EQ(Props->GetDisplayFormat(), c.ShownFormat);
  }
}

TEST_F(TextEditPropertiesTest, DisplayValuesCompareAsTheyAreShown) {
  struct TCase {
    TEditCharCase Case;
    TuiEditEchoMode Echo;
    const char *A, *B;
    bool Equal;
  };
  // Case matters in the first rows unless a conversion makes both texts alike. Under the password
  // echo just the length counts: "oat" and "flax" show three and four stars and differ.
  const TCase cases[] = {
      {ecNormal, eemNormal, "oat", "oat", true},
      {ecNormal, eemNormal, "oat", "OAT", false},
      {ecUpperCase, eemNormal, "oat", "OAT", true},
      {ecLowerCase, eemNormal, "Oat", "oAT", true},
      // Both shown as "***".
      {ecNormal, eemPassword, "oat", "rye", true},
      {ecNormal, eemPassword, "oat", "flax", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " " + c.B);
    // Both settings are written for each row, so nothing carries over from the row before.
    Props->SetCharCase(c.Case);
    Props->SetEchoMode(c.Echo);
    EXPECT_EQ(Props->CompareDisplayValues(Variant(c.A), Variant(c.B)), c.Equal);
  }
}

TEST_F(TextEditPropertiesTest, TheDisplayFormatIsUsedOnlyWhereTheProviderHasOne) {
  EXPECT_FALSE(Props->UsesDisplayFormat(false)) << "no provider";
  TLimitProvider* provider = MakeProvider();
  // With Flag true the answer is false and the provider is not asked, even though it has a format.
  // With Flag false it is asked once, and its answer decides.
  struct TCase {
    bool Flag, Has, Uses;
    std::vector<bool> Asked;
  };
  // A text editor's capabilities are bit 0 alone: the provider is asked with True.
  for (const TCase& c : {TCase{true, true, false, {}}, TCase{false, true, true, {true}},
                         TCase{false, false, false, {true}}}) {
    SCOPED_TRACE(testing::Message() << c.Flag << c.Has);
    // The whole log is compared below, so calls from the row before must not remain in it.
    provider->Asked.clear();
    provider->HasDisplayFormat = c.Has;
    EXPECT_EQ(Props->UsesDisplayFormat(c.Flag), c.Uses);
    EXPECT_EQ(provider->Asked, c.Asked);
  }
}

}  // namespace
