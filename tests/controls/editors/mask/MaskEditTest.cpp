// The mask editor typed at through the headless host's input: the standard mask's overwrite caret,
// the regular-expression modes with and without forced characters, the editor's reaction to its
// Properties, and the validation of an incomplete text.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "mask/MaskEditFixture.h"
#include "platform/forms/Clipbrd.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ComponentStreaming.h"
#include "platform/rtl/MemoryStream.h"
#include "support/ComponentText.h"

namespace {

// ---- standard masks ----

TEST_F(MaskEditTest, AStandardMaskShowsBlanksWhileFocusedAndSpacesOtherwise) {
  Props()->SetEditMask("000-00");
  // The fixture shows the form with the focus on After, so the editor starts unfocused: three
  // spaces, the minus, two spaces.
  EXPECT_EQ(Shown(), "   -  ");
  Focus(Edit);
  EXPECT_EQ(Shown(), "___-__");
  // Nothing was typed, so leaving the blank mask raises no validation error; the fixture would
  // turn one into a test failure.
  Focus(After);
  EXPECT_EQ(Shown(), "   -  ");
  SaveFormPicture(Form.get(), "mask-standard-unfocused");
  // The setting takes effect at once, without the focus coming back.
  Props()->SetAlwaysShowBlanksAndLiterals(true);
  EXPECT_EQ(Shown(), "___-__");
}

TEST_F(MaskEditTest, TypingFillsTheDataPositionsAndTheCaretJumpsTheLiteral) {
  // Caret positions count from 0: the digits stand at 0, 1, 2, 4 and 5, the literal minus at 3.
  Props()->SetEditMask("000-00");
  // Switched on so that the missing beep for the refused letter below is the mask's doing and not
  // the setting's.
  Props()->BeepOnError = true;
  Focus(Edit);
  Type("{H}12");
  EXPECT_EQ(Shown(), "12_-__");
  EXPECT_EQ(Edit->SelStart(), 2);
  EXPECT_EQ(Edit->SelLength(), 1) << "the overwrite caret selects the character it stands on";
  Type("3");
  EXPECT_EQ(Shown(), "123-__");
  EXPECT_EQ(Edit->SelStart(), 4) << "the caret jumped the minus";
  const int beeps = Host().Beeps();
  Type("x");
  EXPECT_EQ(Shown(), "123-__") << "a letter in a digit position is dropped";
  EXPECT_EQ(Host().Beeps(), beeps) << "and without a beep";
  Type("4");
  SaveFormPicture(Form.get(), "mask-standard-focused");
  Type("5");
  EXPECT_EQ(Shown(), "123-45");
  Focus(After);
  Variant value;
  Edit->GetEditValue(value);
  EXPECT_EQ(VarToStr(value), "123-45");
  EXPECT_EQ(Shown(), "123-45");
  // The second field, 0, leaves the literals out of the value: 987-65 on show gives 98765.
  Props()->SetEditMask("000-00;0;_");
  Focus(Edit);
  Type("{H}98765");
  Focus(After);
  Edit->GetEditValue(value);
  EXPECT_EQ(VarToStr(value), "98765") << "a mask that does not keep its literals leaves them out of the value";
}

TEST_F(MaskEditTest, BackspaceBlanksTheCharacterBeforeTheCaretAndSkipsTheLiteral) {
  Props()->SetEditMask("000-00");
  Focus(Edit);
  Type("{H}1234");
  ASSERT_EQ(Shown(), "123-4_");
  // The caret stands at 5 after the 4, so Backspace blanks position 4. The next one starts at 4,
  // passes the minus at 3 and blanks position 2.
  Type("{B}");
  EXPECT_EQ(Shown(), "123-__");
  EXPECT_EQ(Edit->SelStart(), 4);
  Type("{B}");
  EXPECT_EQ(Shown(), "12_-__");
  EXPECT_EQ(Edit->SelStart(), 2);
  Type("{H}{D}");
  EXPECT_EQ(Shown(), "_2_-__") << "Delete blanks and does not pull the text";
  // Two steps back from the end reach 4, the first digit after the minus. The third step would
  // land on the minus at 3 and goes on to 2.
  Type("{E}{L}{L}");
  EXPECT_EQ(Edit->SelStart(), 4);
  Type("{L}");
  EXPECT_EQ(Edit->SelStart(), 2) << "Left skips back over the literal";
}

// A descendant that takes no digit 9 in the second position.
class TNoNineMaskEdit : public TuiMaskEdit {
 public:
  using TuiMaskEdit::TuiMaskEdit;

 protected:
  // The veto is given by setting AChar to 0 through the reference; the result stays true either
  // way. APosition counts from 1, unlike the caret, so 2 is the second digit.
  bool IsCharAllowedAt(char& AChar, Integer APosition) override {
    if (APosition == 2 && AChar == '9') AChar = 0;
    return true;
  }
};

TEST_F(MaskEditTest, ADescendantsVetoOverATypedCharacterBeeps) {
  auto* edit = new TNoNineMaskEdit(Form.get());
  edit->SetParent(Form.get());
  edit->SetBounds(10, 50, 200, 21);
  edit->GetProperties()->SetEditMask("000");
  edit->GetProperties()->BeepOnError = true;
  Focus(edit);
  const int beeps = Host().Beeps();
  // The 1 is taken and the 9 vetoed, which gives exactly one beep, whereas a character the
  // standard mask itself refuses is dropped silently.
  Type("{H}19");
  EXPECT_EQ(VarToStr(edit->InnerTextEdit()->GetEditValue()), "1__");
  EXPECT_EQ(Host().Beeps(), beeps + 1);
  // The veto left the caret where it was, so the 8 fills the second position.
  Type("8");
  EXPECT_EQ(VarToStr(edit->InnerTextEdit()->GetEditValue()), "18_");
}

TEST_F(MaskEditTest, KeysRefusedAtTheEdgeAndUpAndDownFireOnAfterKeyDown) {
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("\\d+");
  std::vector<Word> after;
  // The handler writes to a local vector, so it is removed before the test ends; the editor lives
  // on until TearDown.
  Edit->OnAfterKeyDown = [&](TObject*, Word& Key, TShiftState) { after.push_back(Key); };
  Focus(Edit);
  // After Home the Left has nowhere to go and is reported. The Right moves the caret from 0 to 1,
  // so it is not.
  Type("12{H}{L}{R}");
  Press(VK_UP);
  Press(VK_DOWN);
  EXPECT_EQ(Shown(), "12");
  EXPECT_EQ(after, (std::vector<Word>{VK_LEFT, VK_UP, VK_DOWN})) << "Left at the start, Up, Down";
  Edit->OnAfterKeyDown = nullptr;
}

// Ctrl+Left and Ctrl+Right send Home and End to the inner edit themselves; at the start or the end
// those change nothing, yet they are no keys of the user's. The user's own keys that changed nothing
// (Ctrl alone, and the arrows the regular expression passes on) are reported.
TEST_F(MaskEditTest, KeysTheMaskSendsItselfFireNoOnAfterKeyDown) {
  struct TCase {
    TuiEditMaskKind Kind;
    const char* Mask;
    const char* Script;
    // The keys expected at OnAfterKeyDown, in order. Focus(After) below means the fixture's second
    // edit and not this list.
    std::vector<Word> After;
  };
  const TCase cases[] = {
      {emkStandard, "000-00", "{H}{^L}{E}{^R}", {VK_CONTROL, VK_CONTROL}},
      {emkRegExpr, "\\d+", "12{H}{^L}{E}{^R}", {VK_CONTROL, VK_LEFT, VK_CONTROL, VK_RIGHT}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mask);
    Props()->SetMaskKind(c.Kind);
    Props()->SetEditMask(c.Mask);
    std::vector<Word> after;
    Edit->OnAfterKeyDown = [&](TObject*, Word& Key, TShiftState) { after.push_back(Key); };
    Focus(Edit);
    Type(c.Script);
    Edit->OnAfterKeyDown = nullptr;
    EXPECT_EQ(after, c.After);
    Focus(After);
  }
}

TEST_F(MaskEditTest, APasteOverwritesAsManyPositions) {
  Props()->SetEditMask("000-00");
  Focus(Edit);
  Clipboard()->SetAsText("98");
  // Right puts the caret at 1, so the two pasted characters overwrite positions 1 and 2. Position
  // 0 stays blank and nothing is pushed to the right.
  Type("{H}{R}{^V}");
  EXPECT_EQ(Shown(), "_98-__");
  EXPECT_EQ(Edit->SelStart(), 4) << "the caret after the pasted part, over the literal";
}

TEST_F(MaskEditTest, CutBlanksTheSelectedPositionsAndCopiesThem) {
  Props()->SetEditMask("000-00");
  Focus(Edit);
  // The overwrite caret already selects the character at 0, so one Shift+Right makes the selection
  // two long.
  Type("{H}12345{H}{SR}");
  ASSERT_EQ(Edit->SelLength(), 2);
  Press('X', false, true);
  EXPECT_EQ(Clipboard()->AsText(), "12");
  // The cut positions turn blank and the rest keeps its place, since a standard mask has fixed
  // positions.
  EXPECT_EQ(Shown(), "__3-45");
}

TEST_F(MaskEditTest, ABlankMaskIsNoMaskAndOnlyARealMaskForcesMaxLength) {
  Props()->SetEditMask("   ");
  Props()->SetMaxLength(5);
  EXPECT_FALSE(Edit->HasMask());
  Focus(Edit);
  Type("abcdefg");
  EXPECT_EQ(Shown(), "abcde") << "the text editor's own rules";
  EXPECT_EQ(Props()->GetMaxLength(), 5);
  Props()->SetEditMask("000");
  EXPECT_EQ(Props()->GetMaxLength(), 0);
}

TEST_F(MaskEditTest, IgnoreMaskBlankLetsABlankTextPassButNotAHalfFilledOne) {
  Props()->SetEditMask("000-00");
  Props()->SetIgnoreMaskBlank(true);
  // The mode is fetched once and asked again after the setting changes, so it must follow
  // IgnoreMaskBlank without being replaced.
  TuiMaskEditCustomMode* mode = Edit->MaskMode();
  EXPECT_TRUE(mode->TextIsComplete("___-__"));
  EXPECT_FALSE(mode->TextIsComplete("12_-__"));
  EXPECT_TRUE(mode->TextIsComplete("123-45"));
  Props()->SetIgnoreMaskBlank(false);
  EXPECT_FALSE(mode->TextIsComplete("___-__"));
}

// ---- the editor following its Properties ----

TEST_F(MaskEditTest, ARegularExpressionDoesNotCarryOverToAStandardMask) {
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("\\d+");
  EXPECT_EQ(Edit->MaskMode()->ModeKind(), emkRegExpr);
  // An expression is no standard mask, so the change of kind clears it. The two expression kinds
  // share one syntax, and the mask survives the switch between them further down.
  Props()->SetMaskKind(emkStandard);
  EXPECT_EQ(Edit->MaskMode()->ModeKind(), emkStandard);
  EXPECT_EQ(Props()->GetEditMask(), "");
  EXPECT_FALSE(Edit->HasMask());
  Props()->SetMaskKind(emkRegExprEx);
  Props()->SetEditMask("\\d\\d");
  Props()->SetMaskKind(emkRegExpr);
  EXPECT_EQ(Props()->GetEditMask(), "\\d\\d") << "between the expression kinds the mask stays";
}

// The mode of the new kind takes the mask the old one had: typing goes on as the new kind types.
TEST_F(MaskEditTest, SwitchingBetweenTheExpressionKindsKeepsTheMask) {
  const struct {
    // Typed differs by the kind switched to: the extended kind supplies the minus after "12"
    // itself, while the plain kind needs it typed.
    TuiEditMaskKind From, To;
    const char* Typed;
  } cases[] = {{emkRegExpr, emkRegExprEx, "1234"}, {emkRegExprEx, emkRegExpr, "12-34"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    Focus(After);
    // The text and the mask are emptied before the kind changes, so that nothing of the last round
    // meets the new settings.
    Edit->SetText("");
    Props()->SetEditMask("");
    Props()->SetMaskKind(c.From);
    Props()->SetEditMask("\\d\\d'-'\\d\\d");
    // The switch comes after the mask is set, so the new mode can only have the mask by taking it
    // over.
    Props()->SetMaskKind(c.To);
    EXPECT_EQ(Edit->MaskMode()->EditMask, "\\d\\d'-'\\d\\d");
    Focus(Edit);
    Type(AnsiString("{E}") + c.Typed);
    EXPECT_EQ(Shown(), "12-34");
  }
  Focus(After);
}

TEST_F(MaskEditTest, AMaskChangedUnderTheUsersTextKeepsReportingThatText) {
  struct TChange {
    const char* Name;
    // Makes the change while the editor has the focus and holds a half-typed text.
    std::function<void(TuiMaskEditProperties*)> Apply;
  };
  const std::vector<TChange> changes = {
      {"a longer mask", [](TuiMaskEditProperties* P) { P->SetEditMask("\\d\\d'-'\\d\\d\\d"); }},
      {"the extended kind", [](TuiMaskEditProperties* P) { P->SetMaskKind(emkRegExprEx); }},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.Name);
    Focus(After);
    // The value is empty before the typing starts, which matters at the end of the round: an
    // editor still reporting that old value would take the final SetText("") for no change and
    // leave "12-" on show.
    Edit->SetText("");
    Props()->SetMaskKind(emkRegExpr);
    Props()->SetEditMask("\\d\\d'-'\\d\\d");
    Focus(Edit);
    Type("{E}12-");
    change.Apply(Props());
    ASSERT_EQ(Shown(), "12-");
    EXPECT_EQ(Edit->GetText(), "12-") << "the text on show, not the value from before the typing";
    Edit->SetText("");
    EXPECT_EQ(Shown(), "") << "so that emptying it in code is not taken for no change";
  }
  Focus(After);
}

TEST_F(MaskEditTest, UpperCaseForcesCaseInsensitiveIntoTheExpression) {
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("'ab'\\d");
  // Case sensitivity reaches the engine at once; the upper case set next has to override it in the
  // Properties and in the engine.
  Props()->SetCaseInsensitive(false);
  EXPECT_FALSE(RegExprMode()->Engine().CaseInsensitive);
  Props()->SetCharCase(ecUpperCase);
  EXPECT_TRUE(Props()->GetCaseInsensitive());
  EXPECT_TRUE(RegExprMode()->Engine().CaseInsensitive);
  EXPECT_EQ(Edit->MaskMode()->AppliedCharCase, ecUpperCase);
  Props()->SetCaseInsensitive(false);
  EXPECT_TRUE(Props()->GetCaseInsensitive()) << "not while the case converts";
  Focus(Edit);
  // The inner edit turns what it is sent into upper case, while the pattern's literal is lower
  // case. A case-sensitive expression would refuse the letters.
  Type("AB1");
  EXPECT_EQ(Shown(), "AB1") << "the inner edit converts the literals it is sent, and they still match";
  Focus(After);
  Variant v;
  Edit->GetEditValue(v);
  EXPECT_EQ(VarToStr(v), "AB1") << "the value is what the user saw, not the pattern's literals";
  EXPECT_EQ(Shown(), "AB1");
  SaveFormPicture(Form.get(), "mask-regexpr-uppercase-left");
}

// Every way a text gets in ends in the letter case of CharCase, in the value and in the text shown
// after the focus left, whatever case the pattern's literals or the mask's positions have.
TEST_F(MaskEditTest, CharCaseHoldsForTypedPastedAndAssignedTexts) {
  // One way in per row: exactly one of Typed, Pasted and Assigned is set, and the trace line picks
  // its text from that one.
  struct TCase {
    TuiEditMaskKind Kind;
    const char* Mask;
    TEditCharCase Case;
    const char* Typed;     // typed while focused (a script), or null
    const char* Pasted;    // pasted while focused, or null
    const char* Assigned;  // set as the editor's text in code, or null
    const char* Value;     // the edit value and the text shown after the focus left
  };
  // Where a digit follows a hex escape the literal is split in two, because the compiler would
  // otherwise read the digit as part of the escape. The extended rows type only the 1, as the
  // letters are a forced prefix. In the ">" rows CharCase wins over the upper case the mask asks
  // for.
  const TCase cases[] = {
      {emkRegExpr, "'ab'\\d", ecUpperCase, "ab1", nullptr, nullptr, "AB1"},
      {emkRegExpr, "'AB'\\d", ecLowerCase, "AB1", nullptr, nullptr, "ab1"},
      {emkRegExpr, "'ab'\\d", ecUpperCase, nullptr, "ab1", nullptr, "AB1"},
      {emkRegExpr, "'ab'\\d", ecUpperCase, nullptr, nullptr, "ab1", "AB1"},
      {emkRegExpr, "'AB'\\d", ecLowerCase, nullptr, nullptr, "AB1", "ab1"},
      {emkRegExpr, "'\xE7\xE5'\\d", ecUpperCase, "\xE7\xC5" "1", nullptr, nullptr, "\xC7\xC5" "1"},
      {emkRegExprEx, "'ab'\\d", ecUpperCase, "1", nullptr, nullptr, "AB1"},
      {emkRegExprEx, "'AB-'\\d", ecLowerCase, "1", nullptr, nullptr, "ab-1"},
      {emkStandard, "LC-0", ecUpperCase, "{H}a\xE7" "1", nullptr, nullptr, "A\xC7-1"},
      {emkStandard, ">LL-0", ecLowerCase, "{H}AB1", nullptr, nullptr, "ab-1"},
      {emkStandard, "LL-0", ecUpperCase, nullptr, "ab1", nullptr, "AB-1"},
      {emkStandard, "LL-0", ecUpperCase, nullptr, nullptr, "ab-1", "AB-1"},
      {emkStandard, ">LL-0", ecLowerCase, nullptr, "AB1", nullptr, "ab-1"},
      {emkStandard, ">LL-0", ecLowerCase, nullptr, nullptr, "AB-1", "ab-1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(AnsiString(c.Mask) + " " + (c.Typed ? c.Typed : c.Pasted ? c.Pasted : c.Assigned));
    Edit->SetText("");
    // CharCase goes back to normal while the kind and mask are set, so each row applies its case
    // to a mask already in place.
    Props()->SetCharCase(ecNormal);
    Props()->SetMaskKind(c.Kind);
    Props()->SetEditMask(c.Mask);
    Props()->SetCharCase(c.Case);
    // An assigned text is checked before the focus arrives as well, since the unfocused display is
    // derived separately.
    if (c.Assigned != nullptr) {
      Edit->SetText(c.Assigned);
      EXPECT_EQ(Shown(), c.Value) << "shown unfocused";
    }
    Focus(Edit);
    if (c.Typed != nullptr) Type(c.Typed);
    if (c.Pasted != nullptr) {
      Clipboard()->SetAsText(c.Pasted);
      Type("{H}{^V}");
    }
    EXPECT_EQ(Shown(), c.Value) << "shown focused";
    Focus(After);
    Variant v;
    Edit->GetEditValue(v);
    EXPECT_EQ(VarToStr(v), c.Value);
    EXPECT_EQ(Shown(), c.Value);
  }
}

TEST_F(MaskEditTest, ABadExpressionRaisesAndLeavesTheMask) {
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("\\d\\d");
  // A try block instead of EXPECT_THROW, so that the message can be read.
  try {
    Props()->SetEditMask("(\\d");
    FAIL() << "no error";
  } catch (EuiMaskEditError& e) {
    // rfind with position 0 tests only the beginning: the message starts with this text, and what
    // follows depends on the error.
    EXPECT_EQ(AnsiString(e.Message()).rfind(Cp1251("Ошибка регулярного выражения:"), 0), 0u);
  }
  EXPECT_EQ(Props()->GetEditMask(), "\\d\\d");
  // The editor's own mode must keep the old mask too, not just the Properties.
  EXPECT_EQ(Edit->MaskMode()->EditMask, "\\d\\d");
}

// A value the editor is given keeps its letters; the text shown takes CharCase, focused or not.
TEST_F(MaskEditTest, AGivenValueIsShownInCharCase) {
  struct TCase {
    TuiEditMaskKind Kind;
    const char* Mask;
    TEditCharCase Case;
    const char* Value;
    const char* Shown;
  };
  const TCase cases[] = {
      {emkRegExpr, "'ab'\\d", ecUpperCase, "ab1", "AB1"},
      {emkRegExprEx, "'AB'\\d", ecLowerCase, "AB1", "ab1"},
      {emkStandard, "LL-0", ecUpperCase, "ab-1", "AB-1"},
      {emkStandard, ">LL-0", ecLowerCase, "AB-1", "ab-1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mask);
    Props()->SetCharCase(ecNormal);
    Props()->SetMaskKind(c.Kind);
    Props()->SetEditMask(c.Mask);
    Props()->SetCharCase(c.Case);
    // Gives the value itself, unlike SetText in the test above, which stores the text already
    // converted.
    Edit->ChangeEditValue(Variant(AnsiString(c.Value)));
    EXPECT_EQ(Shown(), c.Shown);
    Focus(Edit);
    EXPECT_EQ(Shown(), c.Shown);
    Focus(After);
    EXPECT_EQ(Shown(), c.Shown);
    Variant v;
    Edit->GetEditValue(v);
    // The value still has its own letters after the focus came and went: the case on show is not
    // written back when nothing was typed.
    EXPECT_EQ(VarToStr(v), c.Value);
  }
}

// ---- regular expressions ----

TEST_F(MaskEditTest, ThePlainModeTakesOnlyWhatThePatternAllowsWhereItIsTyped) {
  Props()->BeepOnError = true;
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("\\d\\d'-'\\d\\d");
  Focus(Edit);
  Type("12");
  EXPECT_EQ(Shown(), "12") << "the minus is not typed by itself";
  const int beeps = Host().Beeps();
  // Here BeepOnError does beep, unlike the standard mask, which drops a wrong character silently.
  Type("a");
  EXPECT_EQ(Shown(), "12");
  EXPECT_EQ(Host().Beeps(), beeps + 1) << "a refused character beeps";
  Type("-34");
  EXPECT_EQ(Shown(), "12-34");
  // Without the 1 the rest is "2-34", whose second character would have to be a digit.
  Type("{H}{D}");
  EXPECT_EQ(Shown(), "") << "«2-34» cannot follow from the start: the whole text goes";
}

TEST_F(MaskEditTest, TheExtendedModeTypesAndRemovesForcedCharactersWithTheirUnit) {
  Props()->SetMaskKind(emkRegExprEx);
  Props()->SetEditMask("\\d\\d'-'\\d\\d");
  Focus(Edit);
  Type("12");
  SaveFormPicture(Form.get(), "mask-extended-forced");
  EXPECT_EQ(Shown(), "12-") << "the minus right after the 2";
  EXPECT_EQ(Caret(), 3);
  // The caret goes from 3 to 1, because the 2 and its forced minus count as one step.
  Type("{L}");
  EXPECT_EQ(Caret(), 1) << "Left goes back over the whole unit «2-»";
  Type("{E}34");
  EXPECT_EQ(Shown(), "12-34");
  // The caret goes from 5 to 3, and Backspace takes "2-". What remains would be "134", where the
  // third character has to be a minus, so the rest is dropped as well.
  Type("{L}{L}{B}");
  EXPECT_EQ(Shown(), "1") << "«2-» goes together, and «34» cannot follow «1»";
  Type("2");
  EXPECT_EQ(Shown(), "12-");
  Type("{B}");
  EXPECT_EQ(Shown(), "1");
}

TEST_F(MaskEditTest, CharactersTheMaskTypesItselfFireNoUserKeyEvents) {
  Props()->SetMaskKind(emkRegExprEx);
  Props()->SetEditMask("'ID-'\\d\\d'-'\\d");
  // Locals counted by reference: both handlers are removed at the end, before these go out of
  // scope.
  int presses = 0, downs = 0;
  Edit->OnKeyPress = [&](TObject*, char&) { ++presses; };
  Edit->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++downs; };
  Focus(Edit);
  // The two digits arrive as characters and count as presses only; End and Left count as key
  // downs.
  Type("{E}12{L}");
  EXPECT_EQ(Shown(), "ID-12-");
  EXPECT_EQ(presses, 2) << "the forced «-» came without a key press";
  EXPECT_EQ(downs, 2) << "End and Left; the Left the mode sent over the forced «-» fired nothing";
  Edit->OnKeyPress = nullptr;
  Edit->OnKeyDown = nullptr;
}

TEST_F(MaskEditTest, TheForcedPrefixStaysAndCountsAsComplete) {
  Props()->BeepOnError = true;
  Props()->SetMaskKind(emkRegExprEx);
  Props()->SetEditMask("'('\\d\\d\\d')'");
  Focus(Edit);
  Type("{E}");
  EXPECT_EQ(Shown(), "(");
  EXPECT_EQ(Edit->MaskMode()->EmptyEditText(), "(");
  // The bare prefix is what an untouched editor shows, so it counts as complete although the three
  // digits are missing. Otherwise an empty field could not be left.
  EXPECT_TRUE(Edit->MaskMode()->TextIsComplete("("));
  const int beeps = Host().Beeps();
  // Backspace at the prefix is refused with a beep, and the prefix stays.
  Type("{B}");
  EXPECT_EQ(Shown(), "(");
  EXPECT_EQ(Host().Beeps(), beeps + 1);
  Type("123");
  EXPECT_EQ(Shown(), "(123)");
  Type("{H}{D}");
  EXPECT_EQ(Shown(), "(123)") << "Delete before the forced prefix changes nothing";
}

TEST_F(MaskEditTest, CompletenessAndFormatting) {
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("\\d\\d'-'\\d\\d");
  EXPECT_FALSE(Edit->MaskMode()->TextIsComplete("12-3"));
  EXPECT_TRUE(Edit->MaskMode()->TextIsComplete("12-34"));
  Props()->SetIgnoreMaskBlank(true);
  // For an expression, IgnoreMaskBlank lets even a half-typed text pass; a standard mask still
  // refuses one.
  EXPECT_TRUE(Edit->MaskMode()->TextIsComplete("12-3"));
  Props()->SetEditMask("\\d+");
  // Characters the pattern cannot take are left out one by one, and the rest is kept.
  EXPECT_EQ(Edit->MaskMode()->FormatText("1a2b", false), "12");
}

// ---- streaming ----

TEST_F(MaskEditTest, ThePublishedEditorRoundTripsWithItsMaskAndShowsItsTextMasked) {
  static_cast<TComponent*>(Edit)->SetName("E");
  Props()->SetMaskKind(emkRegExprEx);
  Props()->SetEditMask("'('\\d\\d\\d')'");
  Edit->SetText("(123)");
  TMemoryStream bin;
  const std::string written = WrittenText(Edit, bin);
  EXPECT_NE(written.find("Properties.MaskKind = emkRegExprEx"), std::string::npos) << written;
  EXPECT_NE(written.find("Text = '(123)'"), std::string::npos) << written;
  // The copy has no owner, so the holder frees it. The form is only its parent, which is undone at
  // the end before the copy goes.
  auto holder = std::make_unique<TuiMaskEdit>(nullptr);
  TuiMaskEdit* copy = holder.get();
  copy->SetParent(Form.get());
  ReadComponent(&bin, copy);
  EXPECT_EQ(copy->GetProperties()->GetEditMask(), "'('\\d\\d\\d')'");
  EXPECT_EQ(copy->MaskMode()->ModeKind(), emkRegExprEx);
  EXPECT_EQ(copy->GetText(), "(123)");
  // The inner edit must show the text too, not only the value that was read.
  EXPECT_EQ(VarToStr(copy->InnerTextEdit()->GetEditValue()), "(123)");
  copy->SetParent(nullptr);
}

// ---- validation ----

TEST_F(MaskEditTest, AnIncompleteTextFailsValidationOnEnterAndKeepsTheFocus) {
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("\\d\\d'-'\\d\\d");
  ASSERT_TRUE(Props()->ValidateOnEnter);
  Focus(Edit);
  AnsiString error;
  // Replaces the fixture's handler, which would count the expected error as a failure. It writes
  // to a local; TearDown puts another handler in place before it frees the form.
  Application->OnException = [&](TObject*, Exception& E) { error = E.Message(); };
  Type("12-3{N}");
  EXPECT_EQ(error, Cp1251("Редактируемое значение неправильное"));
  error.clear();
  // The exit is tried with the text still incomplete, so it fails with the same message as Enter
  // did.
  Focus(After);
  EXPECT_EQ(error, Cp1251("Редактируемое значение неправильное"));
  EXPECT_TRUE(Edit->Focused()) << "the focus stays with the incomplete text";
  // The failed text was selected whole: the user goes to its end to go on.
  error.clear();
  Type("{E}4{N}");
  EXPECT_EQ(error, "");
  Variant value;
  Edit->GetEditValue(value);
  EXPECT_EQ(VarToStr(value), "12-34");
  Focus(After);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(After->Focused());
}

// A window the editor remakes under the user (char case, alignment) is no exit: an incomplete text is
// neither validated nor lost, and typing goes on at the caret.
TEST_F(MaskEditTest, RemakingTheInnerWindowWhileFocusedKeepsTheIncompleteTextAndTheFocus) {
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("\\d\\d'-'\\d\\d");
  Props()->SetUseLeftAlignmentOnEditing(false);
  Focus(Edit);
  // Collects the errors instead of failing at the first one, so the test can ask at several points
  // whether any came.
  std::vector<AnsiString> errors;
  Application->OnException = [&](TObject*, Exception& E) { errors.push_back(E.Message()); };
  int exits = 0, enters = 0;
  Edit->OnExit = [&](TObject*) { ++exits; };
  Edit->OnEnter = [&](TObject*) { ++enters; };
  Type("12-3");
  ASSERT_EQ(Shown(), "12-3");
  // Kept to prove below that the window really was remade; otherwise the checks after it would
  // show nothing.
  HWND before = Edit->InnerTextEdit()->HostedControl()->Handle();
  Props()->SetCharCase(ecUpperCase);
  Host().ProcessMessages();
  Props()->GetAlignment()->SetHorz(taRightJustify);
  Host().ProcessMessages();
  EXPECT_NE(Edit->InnerTextEdit()->HostedControl()->Handle(), before) << "the inner window was not remade";
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(enters, 0);
  EXPECT_TRUE(Edit->Focused());
  // The system's focus has to be on the new inner window and not just on the editor in the form's
  // view.
  EXPECT_EQ(GetFocus(), Edit->InnerTextEdit()->HostedControl()->Handle());
  EXPECT_EQ(Shown(), "12-3");
  // The caret is at the end of the four characters, so the 4 typed next completes the text.
  EXPECT_EQ(Caret(), 4);
  Type("4");
  EXPECT_EQ(Shown(), "12-34");
  EXPECT_TRUE(errors.empty());
  Focus(After);
  EXPECT_TRUE(errors.empty());
  // The one real exit, with the text complete by now; remaking the window added none.
  EXPECT_EQ(exits, 1);
}

}  // namespace
