// The standard mask mode typed as a user would: overwrite caret, jumps over literals, blanking by
// Delete and Backspace, refused characters and completeness.
#include <gtest/gtest.h>

#include "controls/editors/mask/MaskKeyRouting.h"
#include "controls/editors/mask/MaskStandardMode.h"
#include "mask/MaskTestEditor.h"
#include "support/HeadlessForms.h"

namespace {

// Types key scripts into the standard mask mode and checks the text together with the selection,
// because this mode's caret is normally a one-character selection over the place to be
// overwritten. Start compiles a mask, shows its blank text and reports the caret, which makes the
// mode select the first editable place. Keys then pass through the test editor's routing, and the
// mode fills or blanks places without shifting the others. Further tests check display text,
// completeness, vetoed characters, the pending empty value and key routing directly.
class StandardModeTest : public HeadlessFormsTest {
 protected:
  void Start(const AnsiString& AMask) {
    FMode = std::make_unique<TuiMaskEditStandardMode>(&FEdit, nullptr);
    FEdit.Mode = FMode.get();
    FMode->Compile(AMask);
    FEdit.Text = FMode->FormatText("", false);
    FEdit.Anchor = FEdit.Caret = 0;
    // Turns the bare caret at 0 into the overwrite selection; the first case, with no keys,
    // expects start 0 and length 1.
    FMode->CaretMoved();
  }
  TestMaskEditor FEdit;
  std::unique_ptr<TuiMaskEditStandardMode> FMode;
};

// SelLength is 1 when the caret stands on a place and 0 when it is behind the last character.
struct StandardCase {
  const char* Mask;
  const char* Keys;
  const char* Text;
  Integer SelStart, SelLength;
};

// In "000-00", typing 1234 gives "123-4_"; the first Backspace blanks the 4 at 4, the second jumps
// the literal and blanks the 3 at 2. Four Shift+Right from Home select places 0 to 4, so Delete
// leaves "___-_5", while a plain Left goes to 0 and a plain Right to 4, the last selected place.
const StandardCase kStandardCases[] = {
    {"000-00", "", "___-__", 0, 1},
    {"000-00", "12345", "123-45", 6, 0},
    {"000-00", "1234{B}", "123-__", 4, 1},
    {"000-00", "1234{B}{B}", "12_-__", 2, 1},
    {"000-00", "1a2", "12_-__", 2, 1},
    {"000-00", "123-4", "123-4_", 5, 1},
    {"000-00", "123{L}", "123-__", 2, 1},
    {"000-00", "12{L}{L}{L}", "12_-__", 0, 1},
    {"000-00", "123{R}", "123-__", 5, 1},
    {"000-00", "12345{H}{D}", "_23-45", 0, 1},
    {"000-00", "12345{H}{SR}{SR}{SR}{SR}{D}", "___-_5", 0, 1},
    {"000-00", "12345{H}{SR}{SR}{SR}{SR}{L}", "123-45", 0, 1},
    {"000-00", "12345{H}{SR}{SR}{SR}{SR}{R}", "123-45", 4, 1},
    {"000-00", "{E}", "___-__", 6, 0},
    {"000-00", "{E}{H}", "___-__", 0, 1},
    {"(000)", "{H}", "(___)", 1, 1},
    {"(000)", "7{H}{L}", "(7__)", 1, 1},
    {"(000)", "123", "(123)", 5, 0},
    {">LL", "ab", "AB", 2, 0},
    {"<LL", "AB", "ab", 2, 0},
    {"00;1;*", "1", "1*", 1, 1},
};

TEST_F(StandardModeTest, KeyScriptsGiveTextAndSelection) {
  for (const StandardCase& c : kStandardCases) {
    SCOPED_TRACE(std::string(c.Mask) + " " + c.Keys);
    Start(c.Mask);
    const int beeps = Host().Beeps();
    FEdit.Type(c.Keys);
    EXPECT_EQ(FEdit.Text, c.Text);
    EXPECT_EQ(FEdit.MaskSelStart(), c.SelStart);
    EXPECT_EQ(FEdit.MaskSelLength(), c.SelLength);
    // Refused characters, such as the a in "1a2", are silent here even though BeepOnError is on.
    EXPECT_EQ(Host().Beeps(), beeps);
  }
}

TEST_F(StandardModeTest, BlanksShowAsSpacesOutOfFocus) {
  Start("000-00");
  EXPECT_EQ(FMode->FormatText("", false), "___-__");
  EXPECT_EQ(FMode->DisplayText("", false), "   -  ");
  EXPECT_EQ(FMode->DisplayText("12", false), "12 -  ");
  EXPECT_EQ(FMode->EmptyEditText(), "   -  ");
  // An empty mask passes the text through unchanged.
  Start("");
  EXPECT_EQ(FMode->DisplayText("abc", false), "abc");
}

TEST_F(StandardModeTest, CompletenessWithAndWithoutIgnoreMaskBlank) {
  Start("000-00");
  EXPECT_TRUE(FMode->TextIsComplete("123-45"));
  EXPECT_FALSE(FMode->TextIsComplete("123-4_"));
  EXPECT_FALSE(FMode->TextIsComplete("___-__"));
  // IgnoreBlank excuses only a wholly blank text; a partly filled one such as "1__-__" remains
  // incomplete.
  FEdit.IgnoreBlank = true;
  EXPECT_TRUE(FMode->TextIsComplete("___-__"));
  EXPECT_FALSE(FMode->TextIsComplete("1__-__"));
}

TEST_F(StandardModeTest, AVetoedCharacterBeepsOnlyWhenTurnedIntoZero) {
  Start("000");
  // An 8 is refused by the result alone and stays silent, while a 9 is turned into 0 and beeps.
  // The position test lets the 7 into the first place only if positions count from 1.
  FEdit.CharAllowed = [](char& AChar, Integer APosition) {
    if (AChar == '9') AChar = 0;
    return AChar != '8' && APosition >= 1;
  };
  const int beeps = Host().Beeps();
  FEdit.Type("8");
  EXPECT_EQ(Host().Beeps(), beeps);
  FEdit.Type("9");
  EXPECT_EQ(Host().Beeps(), beeps + 1);
  FEdit.BeepOnError = false;
  // Neither earlier refusal moved the caret, so the 7 still lands in the first place.
  FEdit.Type("97");
  EXPECT_EQ(Host().Beeps(), beeps + 1);
  EXPECT_EQ(FEdit.Text, "7__");
}

TEST_F(StandardModeTest, CursorAtStartCountsLeadingLiterals) {
  // Home stops behind both parentheses, and that place counts as the start although it is not
  // position 0.
  Start("((00)");
  FEdit.Type("{H}");
  EXPECT_TRUE(FMode->CursorAtStart());
  FEdit.Type("{R}");
  EXPECT_FALSE(FMode->CursorAtStart());
  FEdit.Type("{E}");
  EXPECT_TRUE(FMode->CursorAtEnd());
}

TEST_F(StandardModeTest, TheEmptyValueWaitsForALiveEditor) {
  // Set before Start, since Compile would otherwise hand the empty value to a live editor at once.
  FEdit.Live = false;
  Start("00-00");
  EXPECT_TRUE(FMode->EditValuePending);
  FEdit.Live = true;
  FMode->UpdateEmptyEditValue();
  EXPECT_EQ(VarToStr(FEdit.EditValue), "  -  ");
  EXPECT_FALSE(FMode->EditValuePending);
}

}  // namespace

namespace {

TEST_F(StandardModeTest, ShiftSelectionGrowsFromTheOverwriteCaret) {
  Start("000-00");
  // Home already selects the first character, so one Shift+Right makes the length 2, not 1.
  FEdit.Type("12345{H}{SR}");
  EXPECT_EQ(FEdit.MaskSelStart(), 0);
  EXPECT_EQ(FEdit.MaskSelLength(), 2);
  FEdit.Type("{E}{SL}");
  EXPECT_EQ(FEdit.MaskSelLength(), 1) << "Shift+Left at the end selects the last character";
  EXPECT_EQ(FEdit.MaskSelStart(), 5);
}

}  // namespace

namespace {

TEST_F(StandardModeTest, KeysTheMaskDropsOrHandsOn) {
  Start("000-00");
  FEdit.Type("12");
  for (char key : {'\t', '\x1b'}) {
    char k = key;
    EXPECT_EQ(RouteMaskKeyPress(*FMode, k), TuiMaskKeyPressRoute::Drop);
  }
  // The control characters for Enter, Ctrl+C, Ctrl+V and Ctrl+X. Only the route is asked for and
  // nothing carries it out, so the text checked below stays as typed.
  char enter = 13, copy = 3, paste = 22, cut = 24;
  EXPECT_EQ(RouteMaskKeyPress(*FMode, enter), TuiMaskKeyPressRoute::InnerEdit);
  EXPECT_EQ(RouteMaskKeyPress(*FMode, copy), TuiMaskKeyPressRoute::Inherited);
  EXPECT_EQ(RouteMaskKeyPress(*FMode, paste), TuiMaskKeyPressRoute::Inherited);
  EXPECT_EQ(RouteMaskKeyPress(*FMode, cut), TuiMaskKeyPressRoute::Inherited);
  EXPECT_EQ(FEdit.Text, "12_-__");
  FEdit.ShiftSelecting = true;
  EXPECT_TRUE(RouteMaskKeyDown(*FMode, FEdit, VK_TAB, TShiftState{}).Pass);
  EXPECT_TRUE(FEdit.ShiftSelecting) << "Tab leaves ShiftSelecting alone";
}

TEST_F(StandardModeTest, ArrowsRefusedAtTheEdgesAreReported) {
  Start("000-00");
  FEdit.Type("{L}");
  EXPECT_EQ(FEdit.EdgeKeys, 1);
  FEdit.Type("{E}{R}");
  EXPECT_EQ(FEdit.EdgeKeys, 2);
  // Ctrl with an arrow jumps to the first place or to the end, and neither jump adds to the
  // running EdgeKeys count.
  FEdit.Type("{^L}");
  EXPECT_EQ(FEdit.MaskSelStart(), 0);
  EXPECT_EQ(FEdit.MaskSelLength(), 1);
  FEdit.Type("{^R}");
  EXPECT_EQ(FEdit.MaskSelStart(), 6);
  EXPECT_EQ(FEdit.EdgeKeys, 2);
}

}  // namespace
