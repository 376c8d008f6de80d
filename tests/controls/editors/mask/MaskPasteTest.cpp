// Pastes into masks: the text pasted, with the mask's literals and forced characters or without
// them, gives the value it shows, or the paste is refused with a beep and nothing changes. The
// modes are driven as the mask editor drives them; the cases of a date and a phone number are
// pasted with Ctrl+V into an editor on a form as well, and Python's regex module confirms that every
// regular-expression result is a full match.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "controls/editors/EditorResources.h"
#include "controls/editors/formats/FormatController.h"
#include "controls/editors/formats/FormatsUnit.h"
#include "controls/editors/mask/MaskRegExprExMode.h"
#include "controls/editors/mask/MaskStandardMode.h"
#include "mask/MaskEditFixture.h"
#include "mask/MaskPythonOracle.h"
#include "mask/MaskTestEditor.h"
#include "platform/forms/Clipbrd.h"
#include "platform/rtl/FormatSettings.h"
#include "support/HeadlessForms.h"

namespace {

const char* const kPhone = "'+7 ('\\d\\d\\d') '\\d\\d\\d'-'\\d\\d'-'\\d\\d";

// The date settings of a Russian desktop: ru_RU's date format is "%d.%m.%Y".
TFormatSettings RussianDates() {
  TFormatSettings fs;
  fs.ShortDateFormat = FormatFromStrftime("%d.%m.%Y", '/', fs.DateSeparator);
  return fs;
}

class MaskPasteModeTest : public HeadlessFormsTest {
 protected:
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    EnsureEditorsResources();
  }
  // A mode of AKind for AMask showing its empty text, the caret at its end.
  void Start(TuiEditMaskKind AKind, const AnsiString& AMask) {
    if (AKind == emkStandard) FMode = std::make_unique<TuiMaskEditStandardMode>(&FEdit, nullptr);
    else if (AKind == emkRegExprEx) FMode = std::make_unique<TuiMaskEditRegExprExMode>(&FEdit, nullptr);
    else FMode = std::make_unique<TuiMaskEditRegExprMode>(&FEdit, nullptr);
    FEdit.Mode = FMode.get();
    FMode->Compile(AMask);
    FEdit.Show(AKind == emkStandard ? AnsiString() : FMode->EmptyEditText());
    // A standard mask's caret overwrites from the start, the others type at the end.
    FEdit.Anchor = FEdit.Caret = AKind == emkStandard ? 0 : static_cast<Integer>(FEdit.Text.size());
    FMode->CaretMoved();
  }

  TFormatSettingsGuard FDates{RussianDates()};
  TestMaskEditor FEdit;
  std::unique_ptr<TuiMaskEditCustomMode> FMode;
};

struct TPasteCase {
  TuiEditMaskKind Kind;
  const char* Mask;
  const char* Keys;     // typed before the paste; {C<n>} and Shift keys place the selection
  const char* Pasted;
  const char* Text;     // afterwards; a refused paste leaves the text the keys made
  Integer Caret;
  bool Refused;
};

// Worked by hand. The date masks show the Russian separator for their '/'.
const TPasteCase kPasteCases[] = {
    // Standard masks: the pasted text fills the positions from the caret; its literals stand on
    // the mask's, and the mask's it leaves out are passed over.
    {emkStandard, "!00/00/0000;1;_", "{H}", "31122024", "31.12.2024", 10, false},
    {emkStandard, "!00/00/0000;1;_", "{H}", "31.12.2024", "31.12.2024", 10, false},
    {emkStandard, "!99/99/9999;1; ", "{H}", "31122024", "31.12.2024", 10, false},
    {emkStandard, "!99/99/9999;1; ", "{H}", "31.12.2024", "31.12.2024", 10, false},
    {emkStandard, "!00/00/0000;1;_", "{H}{R}{R}", "12", "__.12.____", 6, false},
    {emkStandard, "000-00", "{H}{R}", "98", "_98-__", 4, false},
    {emkStandard, "000-00", "12345{H}{SR}{SR}{SR}{SR}", "9", "9__-_5", 1, false},
    {emkStandard, "000-00", "{H}", "1_3-4", "1_3-4_", 5, false},
    {emkStandard, "+7 (000) 000-00-00", "{H}", "9165554433", "+7 (916) 555-44-33", 18, false},
    {emkStandard, "+7 (000) 000-00-00", "{H}", "+7 (916) 555-44-33", "+7 (916) 555-44-33", 18, false},
    {emkStandard, ">LL-0", "{H}", "ab1", "AB-1", 4, false},
    // Another separator, a character no position takes, more than the mask holds.
    {emkStandard, "!00/00/0000;1;_", "{H}", "31/12/2024", "__.__.____", 0, true},
    {emkStandard, "000-00", "{H}", "12a", "___-__", 0, true},
    {emkStandard, "000-00", "{H}", "123456", "___-__", 0, true},
    {emkStandard, "+7 (000) 000-00-00", "{H}", "89165554433", "+7 (___) ___-__-__", 4, true},
    // The extended kind: the forced characters before the caret may be pasted again.
    {emkRegExprEx, kPhone, "", "+7 (916) 555-44-33", "+7 (916) 555-44-33", 18, false},
    {emkRegExprEx, kPhone, "", "9165554433", "+7 (916) 555-44-33", 18, false},
    {emkRegExprEx, kPhone, "", "(916) 555-44-33", "+7 (916) 555-44-33", 18, false},
    {emkRegExprEx, kPhone, "{H}", "+7 (916) 555-44-33", "+7 (916) 555-44-33", 18, false},
    {emkRegExprEx, kPhone, "{H}", "9165554433", "+7 (916) 555-44-33", 18, false},
    {emkRegExprEx, kPhone, "916", "5554433", "+7 (916) 555-44-33", 18, false},
    {emkRegExprEx, kPhone, "916", "555", "+7 (916) 555-", 13, false},
    {emkRegExprEx, kPhone, "", "79165554433", "+7 (", 4, true},
    {emkRegExprEx, kPhone, "", "916 555 44 33", "+7 (", 4, true},
    {emkRegExprEx, "\\d\\d'.'\\d\\d'.'\\d\\d\\d\\d", "", "31122024", "31.12.2024", 10, false},
    {emkRegExprEx, "\\d\\d'-'\\d\\d", "12{L}", "5", "12-", 1, true},
    {emkRegExprEx, "\\d\\d('-'\\d\\d)?", "12", "34", "12-34", 5, false},
    {emkRegExprEx, "'today'|'tomorrow'", "", "TODAY", "today", 5, false},
    // The plain kind: the forced characters the pasted text leaves out are put in.
    {emkRegExpr, kPhone, "", "9165554433", "+7 (916) 555-44-33", 18, false},
    {emkRegExpr, kPhone, "", "+7 (916) 555-44-33", "+7 (916) 555-44-33", 18, false},
    {emkRegExpr, kPhone, "+7 (", "+7 (916) 555-44-33", "+7 (916) 555-44-33", 18, false},
    {emkRegExpr, kPhone, "+7 (9", "16) 555", "+7 (916) 555", 12, false},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "12-34{H}", "56", "12-34", 0, true},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "12-34{H}{SR}{SR}", "56", "56-34", 2, false},
    {emkRegExpr, "('ab')+", "", "x", "", 0, true},
    {emkRegExpr, "('ab')+", "ab", "ab", "abab", 4, false},
};

TEST_F(MaskPasteModeTest, APasteGivesThePastedValueOrIsRefused) {
  for (const TPasteCase& c : kPasteCases) {
    SCOPED_TRACE(std::string(c.Mask) + " " + c.Keys + " ^V " + c.Pasted);
    Start(c.Kind, c.Mask);
    FEdit.Type(c.Keys);
    const int beeps = Host().Beeps();
    EXPECT_EQ(FEdit.Paste(c.Pasted), !c.Refused);
    EXPECT_EQ(FEdit.Text, c.Text);
    if (!c.Refused) {
      EXPECT_EQ(FEdit.MaskSelStart(), c.Caret);
    }
    EXPECT_EQ(Host().Beeps() - beeps, c.Refused ? 1 : 0);
    if (auto* regExpr = dynamic_cast<TuiMaskEditRegExprMode*>(FMode.get())) {
      EXPECT_EQ(regExpr->Head() + regExpr->Tail(), FEdit.Text);
    }
  }
}

// Numbers and dates a user copies, with their literals and without, pasted into an empty editor:
// each gives the value as the test writes it.
TEST_F(MaskPasteModeTest, CopiedPhoneNumbersAndDatesPasteAsTheyAre) {
  std::mt19937 random(79);
  auto digits = [&](int ACount) {
    std::string s;
    for (int i = 0; i < ACount; ++i) s += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
    return s;
  };
  for (int run = 0; run < 40; ++run) {
    const std::string a = digits(3), b = digits(3), c = digits(2), d = digits(2);
    const std::string phone = "+7 (" + a + ") " + b + "-" + c + "-" + d;
    const std::string day = std::to_string(std::uniform_int_distribution<int>(10, 28)(random));
    const std::string month = "0" + std::to_string(std::uniform_int_distribution<int>(1, 9)(random));
    const std::string year = "20" + digits(2);
    const std::string date = day + "." + month + "." + year;
    const struct {
      TuiEditMaskKind Kind;
      std::string Mask, Value, Bare;
    } forms[] = {
        {emkRegExprEx, kPhone, phone, a + b + c + d},
        {emkRegExpr, kPhone, phone, a + b + c + d},
        {emkStandard, "+7 (000) 000-00-00", phone, a + b + c + d},
        {emkStandard, "!00/00/0000;1;_", date, day + month + year},
        {emkRegExprEx, "\\d\\d'.'\\d\\d'.'\\d\\d\\d\\d", date, day + month + year},
    };
    for (const auto& f : forms) {
      for (const std::string& pasted : {f.Value, f.Bare}) {
        SCOPED_TRACE(f.Mask + " ^V " + pasted);
        Start(f.Kind, f.Mask);
        FEdit.Type("{H}");
        ASSERT_TRUE(FEdit.Paste(pasted));
        EXPECT_EQ(FEdit.Text, f.Value);
      }
    }
  }
}

// The pastes of the report, with Ctrl+V into a mask editor on a form: the value shown and the
// value kept once the focus has left.
class MaskPasteEditorTest : public MaskEditTest {
 protected:
  void SetUp() override {
    // The locale's masks are made for the Russian date settings.
    DoneFormatsUnit();
    MaskEditTest::SetUp();
  }
  TFormatSettingsGuard FDates{RussianDates()};
};

TEST_F(MaskPasteEditorTest, PastesOfADateAndAPhoneNumberGiveTheirValues) {
  const struct {
    TuiEditMaskKind Kind;
    AnsiString Mask;
    const char* Keys;  // before the paste
    const char* Pasted;
    const char* Value;
  } cases[] = {
      {emkStandard, "!00/00/0000;1;_", "{H}", "31122024", "31.12.2024"},
      {emkStandard, "!00/00/0000;1;_", "{H}", "31.12.2024", "31.12.2024"},
      {emkStandard, uiFormatController()->StandardDateEditMask(), "{H}", "31122024", "31.12.2024"},
      {emkStandard, uiFormatController()->StandardDateEditMask(), "{H}", "31.12.2024", "31.12.2024"},
      // After the forced "+7 (" and from the start.
      {emkRegExprEx, kPhone, "{E}", "+7 (916) 555-44-33", "+7 (916) 555-44-33"},
      {emkRegExprEx, kPhone, "{E}", "9165554433", "+7 (916) 555-44-33"},
      {emkRegExprEx, kPhone, "{H}", "+7 (916) 555-44-33", "+7 (916) 555-44-33"},
      {emkRegExprEx, kPhone, "{H}", "9165554433", "+7 (916) 555-44-33"},
      {emkRegExprEx, uiFormatController()->RegExprDateEditMask(), "{H}", "31.12.2024", "31.12.2024"},
      {emkRegExprEx, uiFormatController()->RegExprDateEditMask(), "{H}", "31122024", "31.12.2024"},
      {emkRegExpr, uiFormatController()->RegExprDateEditMask(), "{H}", "31.12.2024", "31.12.2024"},
      {emkRegExpr, uiFormatController()->RegExprDateEditMask(), "{H}", "31122024", "31.12.2024"},
  };
  TPythonMaskOracle oracle;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Kind) + " " + c.Mask + " " + c.Keys + "^V " + c.Pasted);
    Edit->SetText("");
    Props()->SetEditMask("");
    Props()->SetMaskKind(c.Kind);
    Props()->SetEditMask(c.Mask);
    Focus(Edit);
    Clipboard()->SetAsText(c.Pasted);
    Type(AnsiString(c.Keys) + "{^V}");
    EXPECT_EQ(Shown(), c.Value);
    Focus(After);
    Variant value;
    Edit->GetEditValue(value);
    EXPECT_EQ(VarToStr(value), c.Value);
    if (c.Kind != emkStandard) oracle.Add(c.Mask, c.Value, 1, c.Pasted);
  }
  EXPECT_EQ(oracle.Run(), oracle.Expected());
}

TEST_F(MaskPasteEditorTest, ARefusedPasteBeepsAndChangesNothing) {
  Props()->BeepOnError = true;
  Props()->SetMaskKind(emkRegExprEx);
  Props()->SetEditMask(kPhone);
  Focus(Edit);
  Type("916");
  Clipboard()->SetAsText("79165554433");
  const int beeps = Host().Beeps();
  Type("{^V}");
  EXPECT_EQ(Shown(), "+7 (916) ");
  EXPECT_EQ(Host().Beeps() - beeps, 1);
}

}  // namespace
