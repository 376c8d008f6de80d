#pragma once
// The library's editors of text as kinds of text control (support/TextControlWork.h): the text,
// mask, combo and popup editors. Their units must be running.
#include <vector>

#include "controls/editors/combo/ComboBox.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/popupedit/PopupEdit.h"
#include "controls/editors/text/TextEdit.h"
#include "support/TextControlWork.h"

inline std::vector<TTextControlKind> EditorTextControlKinds() {
  const auto setText = [](TWinControl* AEditor, const AnsiString& AText) { static_cast<TuiCustomTextEdit*>(AEditor)->SetText(AText); };
  return {
      {"a text editor", [](TWinControl* AParent) -> TWinControl* { return PlacedTextControl<TuiTextEdit>(AParent); }, setText},
      {"a mask editor", [](TWinControl* AParent) -> TWinControl* { return PlacedTextControl<TuiMaskEdit>(AParent); }, setText},
      {"a combo box",
       [](TWinControl* AParent) -> TWinControl* {
         auto* c = PlacedTextControl<TuiComboBox>(AParent);
         for (const char* item : {"Durum", "Spelt", "Emmer"}) c->GetProperties()->GetLookupItems()->Add(item);
         return c;
       },
       setText},
      {"a popup editor", [](TWinControl* AParent) -> TWinControl* { return PlacedTextControl<TuiPopupEdit>(AParent); }, setText},
  };
}
