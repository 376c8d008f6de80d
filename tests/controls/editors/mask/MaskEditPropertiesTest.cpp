// The mask editor's settings: the mask compiled before it is stored, kinds, case, display values
// prepared by the properties' own mode, and the validation of incomplete texts.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/mask/MaskEditProperties.h"
#include "platform/rtl/CodePage.h"

namespace {

// Works on a Properties object with a null owner and no editor, so the display values and
// validation come from the mode the Properties keep themselves. FChanges counts the change
// notifications; a test notes the count before a step and compares it afterwards.
class MaskEditPropertiesTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    EnsureEditorsResources();
    FProperties = std::make_unique<TuiCustomMaskEditProperties>(nullptr);
    FProperties->OnPropertiesChanged = [this](TObject*) { ++FChanges; };
  }
  // Returns the text the Properties would show for AValue. AFocused chooses between the look while
  // editing and the look at rest.
  AnsiString Display(const AnsiString& AValue, bool AFocused) {
    Variant display;
    FProperties->DeriveDisplayValue(Variant(AValue), display, AFocused);
    return VarToStr(display);
  }
  std::unique_ptr<TuiCustomMaskEditProperties> FProperties;
  int FChanges = 0;
};

TEST_F(MaskEditPropertiesTest, ABadRegularExpressionRaisesAndChangesNothing) {
  // The kind is set before the mask, because the mask is compiled for the kind in force when it is
  // set.
  FProperties->SetMaskKind(emkRegExpr);
  FProperties->SetEditMask("\\d+");
  const int changes = FChanges;
  // The group is never closed, so compiling throws before anything is stored: the old mask stays
  // and no change is reported.
  EXPECT_THROW(FProperties->SetEditMask("(\\d"), EuiMaskEditError);
  EXPECT_EQ(FProperties->GetEditMask(), "\\d+");
  EXPECT_EQ(FChanges, changes);
  FProperties->SetEditMask("\\d+");
  EXPECT_EQ(FChanges, changes) << "an equal text is only stored";
}

TEST_F(MaskEditPropertiesTest, StandardMasksShowBlanksFocusedAndSpacesOtherwise) {
  FProperties->SetEditMask("000-00");
  EXPECT_TRUE(FProperties->ValidateOnEnter);
  EXPECT_EQ(Display("", true), "___-__");
  // The two digits fill the first two positions and the three open ones show as spaces around the
  // literal minus.
  EXPECT_EQ(Display("12", false), "12 -  ");
  FProperties->SetAlwaysShowBlanksAndLiterals(true);
  EXPECT_EQ(Display("12", false), "12_-__");
  FProperties->SetMaskKind(emkRegExprEx);
  FProperties->SetEditMask("\\d\\d'-'\\d\\d");
  // The extended expression adds its forced minus after the second digit but shows no blanks for
  // the digits still to come, although the always-show setting is on.
  EXPECT_EQ(Display("12", false), "12-");
}

TEST_F(MaskEditPropertiesTest, BlankMasksAreNoMasks) {
  FProperties->SetEditMask("   ");
  EXPECT_FALSE(FProperties->HasMask());
  FProperties->SetMaxLength(5);
  EXPECT_EQ(FProperties->GetMaxLength(), 5);
  EXPECT_EQ(FProperties->GetFormatCapabilities(), 1);
  FProperties->SetEditMask("00");
  EXPECT_TRUE(FProperties->HasMask());
  FProperties->SetMaxLength(7);
  // With a real mask the length limit reads 0 whatever is set, since the mask decides the length.
  EXPECT_EQ(FProperties->GetMaxLength(), 0);
  EXPECT_EQ(FProperties->GetFormatCapabilities(), 0);
  EXPECT_FALSE(FProperties->UsesLookupData());
}

TEST_F(MaskEditPropertiesTest, ConvertingCharCaseForcesCaseInsensitive) {
  FProperties->SetCaseInsensitive(false);
  EXPECT_FALSE(FProperties->GetCaseInsensitive());
  FProperties->SetCharCase(ecUpperCase);
  EXPECT_TRUE(FProperties->GetCaseInsensitive());
  // While the case converts, switching the flag off has no effect; after the return to ecNormal
  // below, the same call works.
  FProperties->SetCaseInsensitive(false);
  EXPECT_TRUE(FProperties->GetCaseInsensitive());
  FProperties->SetCharCase(ecNormal);
  FProperties->SetCaseInsensitive(false);
  EXPECT_FALSE(FProperties->GetCaseInsensitive());
}

TEST_F(MaskEditPropertiesTest, IncompleteTextsFailValidationUnlessBlanksAreIgnored) {
  FProperties->SetEditMask("000-00");
  // IgnoreMaskBlank changes the outcome for the wholly blank text only: "123-4_" fails in both
  // rounds and "123-45" passes in both.
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore);
    FProperties->SetIgnoreMaskBlank(ignore);
    for (const char* text : {"123-4_", "___-__", "123-45"}) {
      // The value, the error and the flag are made anew for each text, so that nothing from the
      // last validation can pass for a result of this one.
      Variant display = AnsiString(text);
      AnsiString error;
      bool failed = false;
      FProperties->ValidateDisplayValue(display, error, failed, nullptr);
      const bool complete = AnsiString(text) == "123-45" || (ignore && AnsiString(text) == "___-__");
      EXPECT_EQ(failed, !complete) << text;
      if (failed) {
        EXPECT_EQ(error, Cp1251("Редактируемое значение неправильное"));
      }
    }
  }
}

TEST_F(MaskEditPropertiesTest, AssignCopiesTheMaskSettings) {
  FProperties->SetMaskKind(emkRegExprEx);
  FProperties->SetEditMask("'('\\d\\d\\d')'");
  FProperties->SetIgnoreMaskBlank(true);
  FProperties->SetAlwaysShowBlanksAndLiterals(true);
  FProperties->SetCaseInsensitive(false);
  TuiCustomMaskEditProperties copy(nullptr);
  // Kind and mask have to arrive together, as the expression means something only to an expression
  // kind.
  copy.Assign(FProperties.get());
  EXPECT_EQ(copy.GetMaskKind(), emkRegExprEx);
  EXPECT_EQ(copy.GetEditMask(), "'('\\d\\d\\d')'");
  EXPECT_TRUE(copy.GetIgnoreMaskBlank());
  EXPECT_TRUE(copy.GetAlwaysShowBlanksAndLiterals());
  EXPECT_FALSE(copy.GetCaseInsensitive());
}

}  // namespace
