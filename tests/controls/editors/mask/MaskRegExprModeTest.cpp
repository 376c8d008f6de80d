// The regular-expression mask modes typed as a user would: text and caret after key scripts, the
// forced characters of the extended mode, completeness and compile errors.
#include <gtest/gtest.h>

#include "controls/editors/EditorResources.h"
#include "controls/editors/mask/MaskRegExprExMode.h"
#include "mask/MaskTestEditor.h"
#include "support/HeadlessForms.h"

namespace {

class RegExprModeTest : public HeadlessFormsTest {
 protected:
  void SetUp() override {
    HeadlessFormsTest::SetUp();
    EnsureEditorsResources();
  }
  // An editor with a mode of AKind compiled for APattern, showing an empty text.
  void Start(TuiEditMaskKind AKind, const AnsiString& APattern) {
    if (AKind == emkRegExprEx) FMode = std::make_unique<TuiMaskEditRegExprExMode>(&FEdit, nullptr);
    else FMode = std::make_unique<TuiMaskEditRegExprMode>(&FEdit, nullptr);
    // Must precede Show, which formats through FEdit.Mode; on a second Start the pointer would
    // otherwise still name the mode just destroyed.
    FEdit.Mode = FMode.get();
    FMode->Compile(APattern);
    FEdit.Show(FMode->EmptyEditText());
    // Show left the caret at 0. These fields are set without telling the mode, so CaretMoved has
    // to follow or Head and Tail would still be split at 0.
    FEdit.Anchor = FEdit.Caret = static_cast<Integer>(FEdit.Text.size());
    FMode->CaretMoved();
  }
  int Beeps() { return Host().Beeps(); }

  TestMaskEditor FEdit;
  // Declared after FEdit so that it is destroyed first, while the editor it points to still
  // exists.
  std::unique_ptr<TuiMaskEditRegExprMode> FMode;
};

// An empty Start keeps the text the mode shows for an empty value, such as "(" in the extended
// mode. Beeps counts only those caused by Keys.
struct KeyCase {
  TuiEditMaskKind Kind;
  const char* Pattern;
  const char* Start;  // shown first, the caret at its end
  const char* Keys;
  const char* Text;
  Integer Caret;
  int Beeps;
};

// What follows a deletion survives only if the pattern can still take it: in "12:30", removing the
// 1 leaves "2:30", which \d+':'\d\d accepts, while the pattern with two alternatives accepts no
// such start and ends up empty. In the extended mode a forced character belongs to the digit
// before it: from "12-" Left goes from 3 to 1, and Backspace removes "2-" together. The forced
// prefix cannot be deleted, so the fourth Backspace after "(123)" beeps.
const KeyCase kKeyCases[] = {
    // Plain: every character typed by hand, refused ones beep.
    {emkRegExpr, "\\d\\d'-'\\d\\d", "", "12-34", "12-34", 5, 0},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "", "1234", "12", 2, 2},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "", "1a2", "12", 2, 1},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "12-34", "{H}{D}", "", 0, 0},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "12-34", "{B}{B}", "12-", 3, 0},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "12-34", "{L}{L}{B}", "12", 2, 0},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "12-34", "{L}{L}{L}9", "12-34", 2, 1},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "12-34", "{L}{L}{L}{L}{D}", "1", 1, 0},
    {emkRegExpr, "\\d\\d'-'\\d\\d", "12-34", "{H}{R}{SR}{SR}{D}", "1", 1, 1},
    {emkRegExpr, "\\d+", "123", "{H}x{R}4", "1423", 2, 1},
    {emkRegExpr, "'abc'\\d", "", "ABC1", "abc1", 4, 0},
    {emkRegExpr, "(\\d\\d':'\\d\\d)|(\\d' h')", "", "1 h", "1 h", 3, 0},
    {emkRegExpr, "(\\d\\d':'\\d\\d)|(\\d' h')", "", "12:30{C1}{B}", "", 0, 0},
    {emkRegExpr, "\\d+':'\\d\\d", "", "12:30{C1}{B}", "2:30", 0, 0},
    // Extended: the forced characters come by themselves and go with their unit.
    {emkRegExprEx, "\\d\\d'-'\\d\\d", "", "1234", "12-34", 5, 0},
    {emkRegExprEx, "\\d\\d'-'\\d\\d", "", "12{B}", "1", 1, 0},
    {emkRegExprEx, "\\d\\d'-'\\d\\d", "", "12{L}", "12-", 1, 0},
    {emkRegExprEx, "\\d\\d'-'\\d\\d", "", "12{L}{R}", "12-", 3, 0},
    {emkRegExprEx, "\\d\\d'-'\\d\\d", "", "1234{H}{D}", "", 0, 0},
    {emkRegExprEx, "\\d\\d'-'\\d\\d", "", "12-", "12-", 3, 1},
    {emkRegExprEx, "'('\\d\\d\\d')'", "", "", "(", 1, 0},
    {emkRegExprEx, "'('\\d\\d\\d')'", "", "{B}", "(", 1, 1},
    {emkRegExprEx, "'('\\d\\d\\d')'", "", "123", "(123)", 5, 0},
    {emkRegExprEx, "'('\\d\\d\\d')'", "", "123{B}{B}{B}{B}", "(", 1, 1},
    {emkRegExprEx, "'('\\d\\d\\d')'", "", "123{H}{D}", "(123)", 0, 1},
    {emkRegExprEx, "'('\\d\\d\\d')'", "", "12{SH}{B}", "(", 1, 0},
    {emkRegExprEx, "'('\\d\\d\\d')'", "", "12{SH}7", "(7", 2, 0},
    {emkRegExprEx, "'+7 ('\\d\\d\\d') '\\d\\d\\d", "", "9161234", "+7 (916) 123", 12, 1},
    {emkRegExprEx, "'+7 ('\\d\\d\\d') '\\d\\d\\d", "", "916{B}", "+7 (91", 6, 0},
};

TEST_F(RegExprModeTest, KeyScriptsGiveTextCaretAndBeeps) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(std::string(c.Pattern) + " " + c.Start + " " + c.Keys);
    Start(c.Kind, c.Pattern);
    if (*c.Start != 0) FEdit.Show(c.Start, static_cast<Integer>(strlen(c.Start)));
    // Taken after Start and Show because the host's count keeps running from case to case.
    const int beeps = Beeps();
    FEdit.Type(c.Keys);
    EXPECT_EQ(FEdit.Text, c.Text);
    EXPECT_EQ(FEdit.Caret, c.Caret);
    EXPECT_EQ(Beeps() - beeps, c.Beeps);
    // Catches a mode whose own split has drifted from the text shown, even when the text itself is
    // right.
    EXPECT_EQ(FMode->Head() + FMode->Tail(), FEdit.Text);
  }
}

TEST_F(RegExprModeTest, RefusedCharactersAreSilentWithoutBeepOnError) {
  FEdit.BeepOnError = false;
  Start(emkRegExpr, "\\d+");
  const int beeps = Beeps();
  FEdit.Type("1a");
  EXPECT_EQ(FEdit.Text, "1");
  EXPECT_EQ(Beeps(), beeps);
}

TEST_F(RegExprModeTest, CompletenessOfTexts) {
  Start(emkRegExpr, "\\d\\d'-'\\d\\d");
  EXPECT_FALSE(FMode->TextIsComplete("12-3"));
  EXPECT_TRUE(FMode->TextIsComplete("12-34"));
  EXPECT_FALSE(FMode->TextIsComplete("12-345"));
  // An empty text counts as complete although the pattern needs five characters.
  EXPECT_TRUE(FMode->TextIsComplete(""));
  // With IgnoreBlank an unfinished text passes as long as the pattern could still complete it:
  // "12-3" does, "1x" does not.
  FEdit.IgnoreBlank = true;
  EXPECT_TRUE(FMode->TextIsComplete("12-3"));
  EXPECT_FALSE(FMode->TextIsComplete("1x"));

  // Settings live in FEdit and outlast Start, so the flag has to be reset by hand.
  FEdit.IgnoreBlank = false;
  Start(emkRegExprEx, "'('\\d\\d\\d')'");
  EXPECT_EQ(FMode->EmptyEditText(), "(");
  // The forced prefix alone is this mode's empty text, so it passes like "" above; one typed digit
  // ends that.
  EXPECT_TRUE(FMode->TextIsComplete("("));
  EXPECT_FALSE(FMode->TextIsComplete("(12"));
  EXPECT_TRUE(FMode->TextIsComplete("(123)"));
}

TEST_F(RegExprModeTest, FormatTextKeepsWhatThePatternAccepts) {
  Start(emkRegExpr, "\\d+");
  EXPECT_EQ(FMode->FormatText("1a2b", true), "12");
  Start(emkRegExpr, "'abc'\\d");
  EXPECT_EQ(FMode->FormatText("ABC1", true), "abc1");
  Start(emkRegExprEx, "\\d\\d'-'\\d\\d");
  EXPECT_EQ(FMode->FormatText("12", true), "12-");
  // Built on the properties alone and never compiled: it has no pattern to accept anything, so the
  // result is empty.
  TuiMaskEditRegExprMode uncompiled(nullptr, &FEdit);
  EXPECT_EQ(uncompiled.FormatText("12", true), "");
}

TEST_F(RegExprModeTest, CompileErrorsNameEveryFault) {
  for (TuiEditMaskKind kind : {emkRegExpr, emkRegExprEx}) {
    TuiMaskEditRegExprExMode ex(nullptr, &FEdit);
    TuiMaskEditRegExprMode plain(nullptr, &FEdit);
    // Binds to one of the two objects without copying, so Compile runs on the extended mode
    // itself.
    TuiMaskEditRegExprMode& mode = kind == emkRegExprEx ? ex : plain;
    try {
      mode.Compile("(\\d");
      FAIL() << "compiled";
    } catch (const EuiMaskEditError& e) {
      const AnsiString message = e.Message();
      const AnsiString head = "\xCE\xF8\xE8\xE1\xEA\xE0 \xF0\xE5\xE3\xF3\xEB\xFF\xF0\xED\xEE\xE3\xEE \xE2\xFB\xF0\xE0\xE6\xE5\xED\xE8\xFF:";
      EXPECT_EQ(message.substr(0, head.size()), head);
      EXPECT_EQ(message.substr(head.size(), 2), "\r\n");
      EXPECT_GT(message.size(), head.size() + 2) << message;
    }
    // The same object must be usable after a failed Compile, and a pattern of blanks only is no
    // error.
    EXPECT_NO_THROW(mode.Compile("   "));
  }
}

TEST_F(RegExprModeTest, ExtendedModePendsTheForcedPrefixAsEmptyValue) {
  // Without an editor there is nowhere to put the empty value, so it stays pending.
  TuiMaskEditRegExprExMode alone(nullptr, &FEdit);
  alone.Compile("'('\\d\\d\\d')'");
  EXPECT_TRUE(alone.EditValuePending);
  Start(emkRegExprEx, "'('\\d\\d\\d')'");
  EXPECT_FALSE(FMode->EditValuePending);
  // Compiling while the editor is not live holds the new prefix "[" back until
  // UpdateEmptyEditValue is called on a live one.
  FEdit.Live = false;
  FMode->Compile("'['\\d']'");
  FEdit.Live = true;
  FMode->UpdateEmptyEditValue();
  EXPECT_EQ(VarToStr(FEdit.EditValue), "[");
  EXPECT_FALSE(FMode->EditValuePending);
}

TEST_F(RegExprModeTest, SelectAllPutsTheWholeTextBeforeTheCaret) {
  Start(emkRegExpr, "\\d+");
  // Splits the text as "1" and "23", so the expectations below can hold only if BeforeSelectAll
  // moves the rest into Head.
  FEdit.Show("123", 1);
  FMode->BeforeSelectAll();
  EXPECT_EQ(FMode->Head(), "123");
  EXPECT_EQ(FMode->Tail(), "");
}

}  // namespace

namespace {

TEST_F(RegExprModeTest, ResyncWithEditValueShowsTheValueOrReformatsTheUsersText) {
  Start(emkRegExpr, "\\d+");
  FEdit.EditValue = AnsiString("12a3");
  FMode->ResyncWithEditValue();
  EXPECT_EQ(FEdit.Text, "123");
  EXPECT_EQ(FEdit.Caret, 3);
  EXPECT_EQ(FMode->Head(), "123");
  // Now the text on screen is the source, not EditValue: "4x5" loses its x, where the value would
  // have given "123" again.
  FEdit.ShowsUserText = true;
  FEdit.Text = "4x5";
  FMode->ResyncWithEditValue();
  EXPECT_EQ(FEdit.Text, "45");
  EXPECT_EQ(FMode->Head() + FMode->Tail(), "45");
  // Shows that the caret ended up after "45", since a 6 typed elsewhere would give another text.
  FEdit.Type("6");
  EXPECT_EQ(FEdit.Text, "456");
}

}  // namespace
