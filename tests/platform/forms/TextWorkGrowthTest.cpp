// A click, a drag, a double click, a key and a paste in a long line, and the text set by the program,
// cost the standard text controls (an edit, a memo wrapping its lines and one that does not, a combo
// box) at most in proportion to the text (support/TextWorkGrowth.h). A paint of a long line draws
// what shows of it, and a memo wraps its text measuring each character a few times, whatever the
// text's length.
#include "FormsTestSupport.h"
#include "support/TextWorkGrowth.h"

namespace {

class TextWorkGrowth : public FormsTest {};

TEST_F(TextWorkGrowth, StaysInProportionToTheText) {
  TForm* form = ShownBareForm(320, 200);
  for (const TTextControlKind& kind : PlatformTextControlKinds()) ExpectTextWorkInProportion(Host(), form, kind);
}

// A repaint of a control 200 pixels wide draws the few dozen characters that show, not its line of
// 10,000 or 100,000 (all of which a paint of the whole line drew, clipped away).
TEST_F(TextWorkGrowth, APaintDrawsWhatShowsOfALongLine) {
  TForm* form = ShownBareForm(320, 200);
  for (const TTextControlKind& kind : PlatformTextControlKinds()) {
    SCOPED_TRACE(kind.Name);
    TWinControl* control = kind.Make(form);
    for (const int length : {10000, 100000}) {
      SCOPED_TRACE(length);
      kind.SetText(control, LongTextOf(length));
      Host().ProcessMessages();
      const std::uint64_t before = GdiTextWork().Drawn;
      control->Invalidate();
      Host().ProcessMessages();
      const std::uint64_t drawn = GdiTextWork().Drawn - before;
      EXPECT_GT(drawn, 0u);
      // At least 3 pixels a character, on each of the lines that show (a wrapping memo's 80 pixels
      // hold 6 of 13).
      EXPECT_LE(drawn, 6u * 200 / 3) << drawn << " characters drawn";
    }
    delete control;
  }
}

// Wrapping a text measures as far as each line reaches, a piece at a time: the text set costs a few
// dozen characters laid out for each, at 10,000 as at 100,000 (measuring one more character at a
// time until a line was full cost 161 for each).
TEST_F(TextWorkGrowth, AWrappingMemoMeasuresEachCharacterAFewTimes) {
  TForm* form = ShownBareForm(320, 200);
  const TTextControlKind wrapping = PlatformTextControlKinds()[1];
  TWinControl* memo = wrapping.Make(form);
  for (const int length : {10000, 100000}) {
    SCOPED_TRACE(length);
    const AnsiString text = LongTextOf(length);
    Host().ProcessMessages();
    const std::uint64_t before = GdiTextWork().Characters;
    wrapping.SetText(memo, text);
    Host().ProcessMessages();
    const double perCharacter = static_cast<double>(GdiTextWork().Characters - before) / length;
    EXPECT_LE(perCharacter, 4) << "characters laid out for each of the text";
  }
  delete memo;
}

}  // namespace
