// The check box's values, states, display texts and what its settings write to the form text.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "chart/FormText.h"
#include "controls/editors/base/EditUtils.h"
#include "controls/editors/checkbox/CheckBoxProperties.h"
#include "controls/editors/checkbox/CheckBoxStyle.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/PropInfo.h"

namespace {

// A minimal component that publishes a properties object, so that tests can write it to form text
// and read it back without a real check box. It also gives the properties an owner whose loading
// state can be switched.
class TCheckPropertiesHolder : public TComponent {
  DECLARE_METACLASS(TCheckPropertiesHolder, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TCheckPropertiesHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TuiCheckBoxProperties* GetProperties() const { return FProperties.get(); }
  // Copies the settings into the holder's own object; the caller keeps the one it passed.
  void SetProperties(TuiCheckBoxProperties* Value) { FProperties->Assign(Value); }
  // Sets the loading flag by hand, as it would stand while a form is being read. The properties
  // accept values in this state that they otherwise refuse.
  void SetLoading(bool Value) {
    if (Value)
      FComponentState.Include(TComponentStateFlag::csLoading);
    else
      FComponentState.Exclude(TComponentStateFlag::csLoading);
  }

 private:
  // The holder passes itself as the owner, which is how its loading flag comes to matter to the
  // properties.
  std::unique_ptr<TuiCheckBoxProperties> FProperties = std::make_unique<TuiCheckBoxProperties>(this);
};

DEFINE_METACLASS(TCheckPropertiesHolder)
BEGIN_PUBLISHED_TABLE(TCheckPropertiesHolder)
  Prop("Properties", &Self::GetProperties, &Self::SetProperties),
END_PUBLISHED_TABLE

using CheckBoxPropertiesTest = EditorsTest;
using CheckBoxPropertiesS = TuiCheckBoxState;

TEST_F(CheckBoxPropertiesTest, DefaultsMapTheThreeValuesToStatesAndTexts) {
  TuiCheckBoxProperties p(nullptr);
  EXPECT_EQ(p.CheckStateOf(true), CheckBoxPropertiesS::cbsChecked);
  EXPECT_EQ(p.CheckStateOf(false), CheckBoxPropertiesS::cbsUnchecked);
  EXPECT_EQ(p.CheckStateOf(Null()), CheckBoxPropertiesS::cbsGrayed);
  EXPECT_EQ(p.CheckStateOf(Variant(7)), CheckBoxPropertiesS::cbsGrayed);  // matches neither
  WideString t;
  p.BuildDisplayText(true, false, false, t);
  EXPECT_EQ(t, UTF8Decode("Да"));
  p.BuildDisplayText(false, false, false, t);
  EXPECT_EQ(t, UTF8Decode("Нет"));
  p.BuildDisplayText(Null(), false, false, t);
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(p.GetNullStyle(), nssGrayedChecked);
  EXPECT_EQ(p.GetGlyphCount(), 6);
  EXPECT_TRUE(p.IsActivationKey(' '));
  EXPECT_EQ(p.GetOperationFlags(), 0x5AD);
  EXPECT_EQ(p.GetFeatureFlags() & 4, 4);
  // Values compare by the state they show, not by content: 7 matches neither the checked nor the
  // unchecked value and so looks the same as Null.
  EXPECT_TRUE(p.CompareDisplayValues(Variant(7), Null()));  // both grayed
  EXPECT_FALSE(p.CompareDisplayValues(true, false));
  // StyleClass returns a factory, and the style it makes is owned by the pointer here.
  std::unique_ptr<TuiContainerStyle> style(p.StyleClass()(nullptr, true, nullptr, 0));
  ASSERT_NE(dynamic_cast<TuiCheckBoxStyle*>(style.get()), nullptr);
  EXPECT_FALSE(style->CanHaveBorder());
}

// Showing a value and accepting it follow different rules. The string "True" is close enough to
// the Boolean to be shown as checked, but an edit value has to match one of the three values
// exactly, type included.
TEST_F(CheckBoxPropertiesTest, TheWordForTrueShowsCheckedButIsNoValidEditValue) {
  TuiCheckBoxProperties p(nullptr);
  const Variant word(AnsiString("True"));
  EXPECT_EQ(p.CheckStateOf(word), CheckBoxPropertiesS::cbsChecked);
  EXPECT_FALSE(p.EditValueIsValid(word, false));
  EXPECT_TRUE(p.EditValueIsValid(true, false));
  EXPECT_TRUE(p.EditValueIsValid(Null(), false));
}

TEST_F(CheckBoxPropertiesTest, WritesThatBreakTheInvariantAreIgnoredOutsideLoading) {
  TuiCheckBoxProperties p(nullptr);
  int changes = 0;
  p.OnPropertiesChanged = [&](TObject*) { ++changes; };
  struct Case {
    const char* what;
    void (TuiCustomCheckBoxProperties::*set)(const Variant&);
    Variant value;
  };
  // Checked and unchecked may be neither Null nor equal to each other, and grayed may not equal
  // checked. Each row breaks one of these rules against the defaults True, False and Null.
  const Case ignored[] = {
      {"checked := unchecked", &TuiCustomCheckBoxProperties::SetValueChecked, false},
      {"checked := Null", &TuiCustomCheckBoxProperties::SetValueChecked, Null()},
      {"unchecked := checked", &TuiCustomCheckBoxProperties::SetValueUnchecked, true},
      {"unchecked := Null", &TuiCustomCheckBoxProperties::SetValueUnchecked, Null()},
      {"grayed := checked", &TuiCustomCheckBoxProperties::SetValueGrayed, true},
  };
  // All three values are read again after each write, so a refused write that disturbed one of the
  // others would show up too.
  for (const Case& c : ignored) {
    (p.*c.set)(c.value);
    EXPECT_TRUE(IsVariantEqualExact(p.GetValueChecked(), true)) << c.what;
    EXPECT_TRUE(IsVariantEqualExact(p.GetValueUnchecked(), false)) << c.what;
    EXPECT_TRUE(VarIsNull(p.GetValueGrayed())) << c.what;
  }
  EXPECT_EQ(changes, 0);
  // 1 and True differ exactly, so 1 is taken.
  p.SetValueChecked(Variant(1));
  EXPECT_TRUE(IsVariantEqualExact(p.GetValueChecked(), Variant(1)));
  p.SetValueGrayed(Variant(2));
  // One change for checked and one for grayed; the five refused writes added none.
  EXPECT_EQ(changes, 2);
  // Null again for grayed: nobody holds it any more.
  p.SetValueGrayed(Null());
  EXPECT_TRUE(VarIsNull(p.GetValueGrayed()));
  // A triple with a repeat keeps all three.
  p.SetCheckValues(Variant(5), Variant(5), Variant(6));
  // The triple is taken whole or not at all. The 1 written earlier is still there, although 5
  // alone would have been a valid checked value.
  EXPECT_TRUE(IsVariantEqualExact(p.GetValueChecked(), Variant(1)));
  // The second and third arguments are grayed and unchecked, so this triple both repeats Null and
  // gives it to unchecked.
  p.SetCheckValues(Variant(5), Null(), Null());
  EXPECT_TRUE(IsVariantEqualExact(p.GetValueChecked(), Variant(1)));
  p.SetCheckValues(AnsiString("Y"), AnsiString("?"), AnsiString("N"));
  EXPECT_EQ(p.CheckStateOf(AnsiString("N")), CheckBoxPropertiesS::cbsUnchecked);
}

TEST_F(CheckBoxPropertiesTest, WhileTheOwnerLoadsEveryValueIsTaken) {
  TCheckPropertiesHolder holder(nullptr);
  TuiCheckBoxProperties* p = holder.GetProperties();
  holder.SetLoading(true);
  // Form text sets the values one at a time, so a half-read set may break the rules for a moment.
  // While the owner loads, even Null for both is taken.
  p->SetValueChecked(Null());
  p->SetValueUnchecked(Null());
  EXPECT_TRUE(VarIsNull(p->GetValueChecked()));
  EXPECT_TRUE(VarIsNull(p->GetValueUnchecked()));
  holder.SetLoading(false);
  p->SetValueChecked(Variant(AnsiString("x")));
  p->SetValueUnchecked(Null());  // Null is never taken outside loading
  EXPECT_TRUE(IsVariantEqualExact(p->GetValueChecked(), Variant(AnsiString("x"))));
  EXPECT_TRUE(VarIsNull(p->GetValueUnchecked()));
}

TEST_F(CheckBoxPropertiesTest, CaptionWritesMarkTheCaptionAssigned) {
  TuiCheckBoxProperties p(nullptr);
  int changes = 0;
  p.OnPropertiesChanged = [&](TObject*) { ++changes; };
  // Writing the text the caption already has reports no change, yet still counts as an assignment.
  // That separates a caption deliberately set empty from one never set.
  p.SetCaption("");
  EXPECT_TRUE(p.CaptionAssigned());
  EXPECT_EQ(changes, 0);
  p.ClearCaptionAssigned();
  p.SetCaption("&Sieve");
  EXPECT_TRUE(p.CaptionAssigned());
  EXPECT_EQ(changes, 1);
}

TEST_F(CheckBoxPropertiesTest, GlyphIsMadeOnFirstReadAndCountChangesOnlyMatterWithOne) {
  TuiCheckBoxProperties p(nullptr);
  int changes = 0;
  p.OnPropertiesChanged = [&](TObject*) { ++changes; };
  // Without a glyph the count affects nothing that is drawn, so changing it is not reported.
  p.SetGlyphCount(3);
  EXPECT_EQ(changes, 0);
  // AssignedGlyph only looks, whereas GetGlyph creates the bitmap when there is none. Using
  // GetGlyph for this check would make the very thing being tested for.
  EXPECT_EQ(p.AssignedGlyph(), nullptr);
  TBitmap* g = p.GetGlyph();
  ASSERT_NE(g, nullptr);
  g->SetSize(36, 12);
  EXPECT_GE(changes, 1);
  // Resizing the bitmap may report more than one change, so the next check counts from here
  // instead of from a fixed number.
  const int before = changes;
  p.SetGlyphCount(6);
  EXPECT_EQ(changes, before + 1);
  p.SetGlyph(nullptr);
  EXPECT_EQ(p.AssignedGlyph(), nullptr);
}

TEST_F(CheckBoxPropertiesTest, AssignCopiesSettingsButNotTheCaption) {
  TuiCheckBoxProperties a(nullptr), b(nullptr);
  a.SetAllowGrayed(true);
  a.SetDisplayChecked(UTF8Decode("Стекловидное"));
  a.SetNullStyle(nssInactive);
  a.SetCaption("Caption");
  a.SetCheckValues(Variant(1), Variant(2), Variant(0));
  b.Assign(&a);
  EXPECT_TRUE(b.GetAllowGrayed());
  EXPECT_EQ(b.GetDisplayChecked(), UTF8Decode("Стекловидное"));
  EXPECT_EQ(b.GetNullStyle(), nssInactive);
  EXPECT_TRUE(b.GetCaption().empty());
  // The order is checked, grayed, unchecked, so grayed is the 2 in the middle.
  EXPECT_TRUE(IsVariantEqualExact(b.GetValueGrayed(), Variant(2)));
}

TEST_F(CheckBoxPropertiesTest, FormTextStoresOnlyWhatDiffersAndReadsItBack) {
  TCheckPropertiesHolder holder(nullptr);
  holder.SetName("Check1");
  // With only the name set, everything in the properties is at its default and none of the
  // settings may appear in the text.
  const std::string plain = Text(&holder);
  for (const char* name : {"DisplayChecked", "DisplayUnchecked", "DisplayGrayed", "ValueChecked", "ValueGrayed",
                           "ValueUnchecked", "Caption", "NullStyle", "GlyphCount"})
    EXPECT_EQ(plain.find(name), std::string::npos) << name << "\n" << plain;
  TuiCheckBoxProperties* p = holder.GetProperties();
  p->SetCaption("Never written");
  p->SetDisplayUnchecked(UTF8Decode("нет"));  // differs only in case: stored
  p->SetCheckValues(AnsiString("Y"), Variant(3), AnsiString("N"));
  p->SetNullStyle(nssUnchecked);
  const std::string text = Text(&holder);
  EXPECT_EQ(text.find("Caption"), std::string::npos) << text;
  // This search cannot hit the stored DisplayUnchecked by accident, because "DisplayChecked" is
  // not part of that longer name.
  EXPECT_EQ(text.find("DisplayChecked"), std::string::npos) << text;
  EXPECT_NE(text.find("DisplayUnchecked"), std::string::npos) << text;
  // Reading into a new holder means that each value checked below comes from the text or from the
  // defaults, not from the first object.
  TCheckPropertiesHolder back(nullptr);
  Read(&back, text);
  TuiCheckBoxProperties* b = back.GetProperties();
  EXPECT_EQ(b->GetDisplayUnchecked(), UTF8Decode("нет"));
  EXPECT_TRUE(IsVariantEqualExact(b->GetValueChecked(), Variant(AnsiString("Y")))) << text;
  EXPECT_TRUE(IsVariantEqualExact(b->GetValueGrayed(), Variant(3))) << text;
  EXPECT_TRUE(IsVariantEqualExact(b->GetValueUnchecked(), Variant(AnsiString("N")))) << text;
  EXPECT_EQ(b->GetNullStyle(), nssUnchecked);
  EXPECT_TRUE(b->GetCaption().empty());
}

TEST_F(CheckBoxPropertiesTest, ValuesOfEveryStreamedTypeComeBackWithTheirType) {
  // A value read back under another type no longer equals the field's values exactly: the box
  // would show them but refuse them as edit values.
  struct Case {
    Variant Checked, Grayed, Unchecked;
  };
  // The rows pick values that would suffer in a narrower type: dates with and without a time of
  // day, integers beyond 32 bits, a whole number beyond 16 bits. The fractions are exact in
  // binary, so a float can be compared without tolerance. Null and Unassigned appear as separate
  // grayed values.
  const Case cases[] = {
      {VarFromDateTime(45000.5), VarFromDateTime(45001.0), VarFromDateTime(45002.25)},
      {VarFromCurrency(12345), VarFromCurrency(0), VarFromCurrency(-50000)},
      {Variant(1.5f), Variant(2.5f), Variant(-0.25f)},
      {Variant(Int64(5000000000)), Variant(Int64(-5000000000)), Variant(Int64(7000000000))},
      {Variant(2.75), Null(), Variant(-1.0)},
      {Variant(AnsiString("Y")), Variant(AnsiString("?")), Variant(300000)},
      {Variant(true), Unassigned(), Variant(false)},
  };
  for (const Case& c : cases) {
    TCheckPropertiesHolder holder(nullptr);
    holder.SetName("Check1");
    holder.GetProperties()->SetCheckValues(c.Checked, c.Grayed, c.Unchecked);
    const std::string text = Text(&holder);
    TCheckPropertiesHolder back(nullptr);
    // Stops the test if the text cannot be read, since the comparisons below would then only look
    // at defaults.
    ASSERT_NO_THROW(Read(&back, text)) << text;
    TuiCheckBoxProperties* b = back.GetProperties();
    EXPECT_TRUE(IsVariantEqualExact(b->GetValueChecked(), c.Checked)) << text;
    EXPECT_TRUE(IsVariantEqualExact(b->GetValueGrayed(), c.Grayed)) << text;
    EXPECT_TRUE(IsVariantEqualExact(b->GetValueUnchecked(), c.Unchecked)) << text;
  }
}

// The caption is never written to the form text, but an entry found there is still applied and
// marks the caption as assigned, just as a call to SetCaption does.
TEST_F(CheckBoxPropertiesTest, AnOlderCaptionEntryIsRead) {
  TCheckPropertiesHolder holder(nullptr);
  Read(&holder, "object Check1: TCheckPropertiesHolder\n  Properties.Caption = 'Sieve'\nend\n");
  EXPECT_EQ(holder.GetProperties()->GetCaption(), "Sieve");
  EXPECT_TRUE(holder.GetProperties()->CaptionAssigned());
}

}  // namespace
