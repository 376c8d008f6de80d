/*
 * Holds the settings a drop-down editor reads for its button and popup, and keeps them consistent
 * as they are set. Setters that go through Write end in Changed when the value differs, and
 * Changed matches the button's kind to its glyph before the inherited handling. Popup sizes bypass
 * that path: they are only stored, held to their minimums. Assign copies through the setters where
 * these rules matter.
 */
#include "controls/editors/dropdown/DropDownEditProperties.h"

#include <algorithm>

#include "controls/editors/dropdown/DropDownEditViewData.h"
#include "controls/editors/popup/EditPopupWindow.h"

DEFINE_METACLASS(TuiCustomDropDownEditProperties)

bool HasGlyphImage(TBitmap* AGlyph) {
  return AGlyph != nullptr && !AGlyph->Empty() && AGlyph->Width() > 0 && AGlyph->Height() > 0;
}

// GetDropDownButtonIndex answers 0 unless overridden, so a descendant that places its drop-down
// button elsewhere must override it too.
TuiCustomDropDownEditProperties::TuiCustomDropDownEditProperties(TPersistent* AOwner)
    : TuiCustomMaskEditProperties(AOwner) {
  Buttons()->Add()->SetKind(bkDown);
}

TClass TuiCustomDropDownEditProperties::ViewDataClass() { return TuiCustomDropDownEditViewData::StaticClass(); }

TuiCustomEditViewData* TuiCustomDropDownEditProperties::CreateViewDataFor(TuiCustomEditStyle* AStyle,
                                                                         bool AIsInplace) {
  return new TuiCustomDropDownEditViewData(this, AStyle, AIsInplace);
}

TuiEditPopupWindowFactory TuiCustomDropDownEditProperties::GetPopupWindowClass() {
  return [](TWinControl* AEdit) { return std::make_unique<TuiCustomEditPopupWindow>(AEdit); };
}

// Only bkGlyph is undone when the glyph goes: a button of another kind without a glyph keeps that
// kind. An index outside the collection changes nothing.
void TuiCustomDropDownEditProperties::UpdateButtonKind() {
  const Integer index = GetDropDownButtonIndex();
  if (index < 0 || index >= Buttons()->Count()) return;
  TuiEditButton* button = Buttons()->Items(index);
  if (HasGlyphImage(button->AssignedGlyph())) button->SetKind(bkGlyph);
  else if (button->GetKind() == bkGlyph) button->SetKind(bkDown);
}

void TuiCustomDropDownEditProperties::Changed() {
  // If SetKind leads back here, the nested call skips the update and goes straight to the
  // inherited Changed, which ends the recursion.
  if (!FUpdatingButtonKind) {
    FUpdatingButtonKind = true;
    // Clears the flag at the end of this block even when UpdateButtonKind throws; a flag left set
    // would stop later kind updates.
    struct TDone {
      bool& Flag;
      ~TDone() { Flag = false; }
    } done{FUpdatingButtonKind};
    UpdateButtonKind();
  }
  TuiCustomMaskEditProperties::Changed();
}

TBitmap* TuiCustomDropDownEditProperties::GetButtonGlyph() {
  const Integer index = GetDropDownButtonIndex();
  if (index < 0 || index >= Buttons()->Count()) return nullptr;
  return Buttons()->Items(index)->GetGlyph();
}

void TuiCustomDropDownEditProperties::SetButtonGlyph(TBitmap* Value) {
  const Integer index = GetDropDownButtonIndex();
  if (index < 0 || index >= Buttons()->Count()) return;
  Buttons()->Items(index)->SetGlyph(Value);
  UpdateButtonKind();
}

void TuiCustomDropDownEditProperties::SetKeepButtonDownWhileOpen(bool Value) { Write(FKeepButtonDownWhileOpen, Value); }
void TuiCustomDropDownEditProperties::SetPopupClientEdge(bool Value) { Write(FPopupClientEdge, Value); }
void TuiCustomDropDownEditProperties::SetPopupSizeable(bool Value) { Write(FPopupSizeable, Value); }
void TuiCustomDropDownEditProperties::SetPopupSysPanelStyle(bool Value) { Write(FPopupSysPanelStyle, Value); }

TAlignment TuiCustomDropDownEditProperties::GetPopupAlignment() const {
  static constexpr TAlignment kAlignments[] = {taLeftJustify, taCenter, taRightJustify};
  return FPopupHorzAlign < 3 ? kAlignments[FPopupHorzAlign] : taLeftJustify;
}

void TuiCustomDropDownEditProperties::SetPopupAlignment(TAlignment Value) {
  const Byte align = Value == taCenter ? 1 : Value == taRightJustify ? 2 : 0;
  Write(FPopupHorzAlign, align);
}

void TuiCustomDropDownEditProperties::SetPopupHeight(Integer Value) { FPopupHeight = std::max(Value, FPopupMinHeight); }

void TuiCustomDropDownEditProperties::SetPopupMinHeight(Integer Value) {
  FPopupMinHeight = std::max<Integer>(Value, 0);
  // The height is stored again to meet the new minimum: raising it from 0 to 120 turns a height of
  // 80 into 120, and lowering it later does not bring 80 back.
  SetPopupHeight(FPopupHeight);
}

void TuiCustomDropDownEditProperties::SetPopupWidth(Integer Value) {
  // Zero or less is stored as 0 and escapes the minimum, unlike a height: with both minimums at
  // 50, a width of 0 stays 0 while a height of 0 becomes 50.
  FPopupWidth = Value <= 0 ? 0 : std::max(Value, FPopupMinWidth);
}

void TuiCustomDropDownEditProperties::SetPopupMinWidth(Integer Value) {
  FPopupMinWidth = std::max<Integer>(Value, 0);
  SetPopupWidth(FPopupWidth);
}

void TuiCustomDropDownEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TuiCustomDropDownEditProperties*>(Source);
  if (source == nullptr) return TuiCustomMaskEditProperties::Assign(Source);
  TuiEditPropertiesUpdate update(this);
  TuiCustomMaskEditProperties::Assign(Source);
  // The assigned glyph is read so that copying makes no glyph in the source.
  SetButtonGlyph(source->AssignedButtonGlyph());
  FImmediateDropDown = source->FImmediateDropDown;
  FImmediatePopup = source->FImmediatePopup;
  SetKeepButtonDownWhileOpen(source->FKeepButtonDownWhileOpen);
  FPopupAutoSize = source->FPopupAutoSize;
  SetPopupClientEdge(source->FPopupClientEdge);
  FPopupDirection = source->FPopupDirection;
  // The minimums go first: a size written under this object's old minimum would be raised to it,
  // and the copy would not equal its source.
  SetPopupMinHeight(source->FPopupMinHeight);
  SetPopupMinWidth(source->FPopupMinWidth);
  SetPopupHeight(source->FPopupHeight);
  // The raw byte is copied through Write, so a difference still reaches Changed.
  Write(FPopupHorzAlign, source->FPopupHorzAlign);
  SetPopupSizeable(source->FPopupSizeable);
  SetPopupSysPanelStyle(source->FPopupSysPanelStyle);
  FPopupVertAlign = source->FPopupVertAlign;
  SetPopupWidth(source->FPopupWidth);
  FPostPopupValueOnTab = source->FPostPopupValueOnTab;
  OnCloseQuery = source->OnCloseQuery;
  OnCloseUp = source->OnCloseUp;
  OnReleasePopup = source->OnReleasePopup;
  OnInitPopup = source->OnInitPopup;
  OnPopup = source->OnPopup;
}

TBitmap* TuiCustomDropDownEditProperties::AssignedButtonGlyph() {
  const Integer index = GetDropDownButtonIndex();
  if (index < 0 || index >= Buttons()->Count()) return nullptr;
  return Buttons()->Items(index)->AssignedGlyph();
}
