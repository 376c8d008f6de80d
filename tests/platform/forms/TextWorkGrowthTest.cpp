// A click, a drag, a double click, a key and a paste in a long line, and the text set by the program,
// cost the standard text controls (an edit, a memo wrapping its lines and one that does not, a combo
// box) at most in proportion to the text (support/TextWorkGrowth.h).
#include "FormsTestSupport.h"
#include "support/TextWorkGrowth.h"

namespace {

class TextWorkGrowth : public FormsTest {};

TEST_F(TextWorkGrowth, StaysInProportionToTheText) {
  TForm* form = ShownBareForm(320, 200);
  for (const TTextControlKind& kind : PlatformTextControlKinds()) ExpectTextWorkInProportion(Host(), form, kind);
}

}  // namespace
