/*
 * Checks which look a popup takes from its editor. A standalone editor goes by its first button's
 * style, or the standard look without buttons; an in-place editor goes by its own style's look and
 * feel.
 */
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "base/TestEditor.h"
#include "controls/editors/base/PopupLookAndFeelKind.h"

namespace {

class PopupLookAndFeelKindTest : public EditorsTest {};

TEST_F(PopupLookAndFeelKindTest, TheFirstButtonsStyleDecidesUnlessTheEditorIsInPlace) {
  const struct {
    TuiEditButtonStyle Style;
    TuiLookAndFeelKind Kind;
  } table[] = {{btsDefault, lfStandard}, {bts3D, lfStandard},        {btsFlat, lfFlat},
               {btsSimple, lfFlat},      {btsHotFlat, lfFlat},        {btsUltraFlat, lfUltraFlat},
               {btsOffice11, lfOffice11}};
  TTestEditor editor;
  // The style's kind differs from the expected answer, which shows that a standalone editor
  // ignores it.
  editor.EditStyle()->GetLookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(GetPopupLookAndFeelKind(&editor), lfStandard);  // no buttons
  for (const auto& row : table) {
    SCOPED_TRACE(row.Style);
    // The second button is ultra flat in every row, so an answer based on any button but the first
    // would fail.
    editor.ButtonStyles = {row.Style, btsUltraFlat};
    EXPECT_EQ(GetPopupLookAndFeelKind(&editor), row.Kind);
  }
  editor.InPlace = true;
  for (TuiLookAndFeelKind kind : {lfFlat, lfStandard, lfUltraFlat, lfOffice11}) {
    editor.EditStyle()->GetLookAndFeel()->SetKind(kind);
    EXPECT_EQ(GetPopupLookAndFeelKind(&editor), kind);
  }
  // The kind set last in the loop remains in force, so in place a missing button does not bring
  // back the standard look.
  editor.ButtonStyles.clear();
  EXPECT_EQ(GetPopupLookAndFeelKind(&editor), lfOffice11);
}

}  // namespace
