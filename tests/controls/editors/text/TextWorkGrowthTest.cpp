// A click, a drag, a double click, a key and a paste in a long line, and the text set by the program,
// cost the library's editors of text (the text, mask, combo and popup editors) at most in proportion
// to the text (support/TextWorkGrowth.h).
#include <gtest/gtest.h>

#include <memory>

#include "../EditorsFixture.h"
#include "EditorTextControlKinds.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "controls/editors/mask/MaskEditUnit.h"
#include "controls/editors/popupedit/PopupEditUnit.h"
#include "controls/editors/text/TextEditUnit.h"
#include "support/TextWorkGrowth.h"

namespace {

class EditorTextWorkGrowth : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    for (const TUnitStep& unit : {uiTextEditUnit, uiMaskEditUnit, uiComboBoxUnit, uiPopupEditUnit}) FUnits->Add(unit);
    FUnits->Initialize();
  }
};

TEST_F(EditorTextWorkGrowth, StaysInProportionToTheText) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(20, 20, 320, 200);
  form->Show();
  Host().ProcessMessages();
  for (const TTextControlKind& kind : EditorTextControlKinds()) ExpectTextWorkInProportion(Host(), form.get(), kind);
}

}  // namespace
