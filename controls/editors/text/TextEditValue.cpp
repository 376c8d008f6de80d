// The text editor's three values kept in step: the edit value, the text shown and the inner edit's
// text; the lookup item taken over, the shown text checked against the list, and the item index.
#include "controls/editors/control/EditFinally.h"
#include "controls/editors/text/EditCharCase.h"
#include "controls/editors/text/TextEdit.h"
#include "controls/editors/text/ThousandSeparators.h"
#include "controls/editors/values/VariantRoutines.h"
#include "platform/rtl/FormatDateTime.h"

namespace {

// The types must match before the contents are compared, so an integer 5 and the text "5" count as
// different and a value that changed just its type is still seen as a change.
bool ExactlyEqual(const Variant& A, const Variant& B) { return VarType(A) == VarType(B) && VariantsEqual(A, B); }

}  // namespace

// ---- edit value to text ----

void TuiCustomTextEdit::RebuildDisplayValue() {
  // Works from the stored edit value towards the screen; RebuildEditValue goes the other way.
  // Without validation, or with a value that passes it, the display is derived through the
  // Properties.
  TuiCustomTextEditProperties* p = TextProperties();
  Variant value;
  GetEditValue(value);
  Variant display;
  const bool editFocused = IsValueEditFocused();
  if (!p->CanValidate()) {
    DeriveDisplayValue(value, display, editFocused);
  } else if (p->EditValueIsValid(value, editFocused)) {
    DeriveDisplayValue(value, display, editFocused);
  } else if (Focused()) {
    // An invalid value in the focused editor is shown as the empty display value.
    p->GetEmptyDisplayValue(display);
  } else {
    // Without focus an invalid value is still shown, converted plainly: a date through
    // DateTimeToStr, anything else through VarToStr. A variant that cannot be converted gives an
    // empty text instead of an exception.
    try {
      display = IsDateVariant(value) ? Variant(DateTimeToStr(VarToDateTime(value))) : Variant(VarToStr(value));
    } catch (EVariantError&) {
      display = Variant(AnsiString());
    }
  }
  PushModifiedFlags();
  // InnerEditChanged hands this flag to UsesThousandSeparators, so it has to be up before the text
  // is shown, and it goes down again even if showing it throws.
  FDisplaySynchronizing = true;
  WithFinally([&] { DataBinding()->ShowDisplayValue(display); },
              [&] {
                FDisplaySynchronizing = false;
                PopModifiedFlags();
                ResetFindSelection();
                RefreshDrawnValue();
              });
}

void TuiCustomTextEdit::PushValueToInnerEdit(const Variant& V) {
  if (FInnerText == nullptr) return;
  // The edit's case style converts only what is typed or pasted into it: a text written from
  // here (a completion from the lookup texts, a value) takes the editor's case as well.
  const TEditCharCase charCase = FInnerText->GetCharCase();
  if (charCase == ecNormal || !VarIsStr(V)) return FInnerText->SetEditValue(V);
  FInnerText->SetEditValue(Variant(InEditCharCase(VarToStr(V), charCase)));
}

// ---- text to edit value ----

void TuiCustomTextEdit::RebuildEditValue() {
  Variant old;
  // Where the Properties support no comparison, the old value stays Empty, so any new value that
  // is not Empty counts as a change.
  if (EffectiveProperties()->SupportsValueCompare()) GetEditValue(old);
  Variant value;
  DisplayToEditValue(Variant(InnerText()), value, IsValueEditFocused());
  // The value is stored and the modified flags are settled before the change is announced at the
  // end.
  StoreEditValue(value);
  if (UserValueChange()) SetValueModified(true);
  else SetChangedSinceEnter(false);
  if (!ExactlyEqual(old, value)) HandleEditValueChanged();
}

void TuiCustomTextEdit::StoreDisplayValue(const Variant& V) {
  DataBinding()->ShowDisplayValue(V);
  // A change made by the user stops here. For one made by code, the edit value is rebuilt from the
  // shown text at once and does not count as changed since entry.
  if (UserValueChange()) return;
  ResetFindSelection();
  RebuildEditValue();
  SetChangedSinceEnter(false);
}

bool TuiCustomTextEdit::AcceptDisplayText(const AnsiString& AText) {
  Variant value{AText};
  // The order matters: StartEditing is asked after the text has passed the check, and for user
  // changes alone, so a rejected text does not begin an edit.
  const bool accepted =
      TextProperties()->CheckDisplayValue(value, IsValueEditFocused()) && (!UserValueChange() || StartEditing());
  if (accepted) StoreDisplayValue(value);
  return accepted;
}

void TuiCustomTextEdit::ApplyDisplayValue(const Variant& V) {
  TuiCustomTextEditProperties* p = TextProperties();
  // In a freely typed editor a text missing from the lookup list is announced before the base
  // applies the value.
  if (p->GetEditingStyle() == tekEdit && p->UsesLookupData() && FLookupData) {
    const AnsiString text = VarToStr(V);
    if (!FLookupData->ItemExists(text)) DoNewLookupDisplayText(text);
  }
  TuiCustomEdit::ApplyDisplayValue(V);
}

void TuiCustomTextEdit::InnerEditChanged() {
  // LayOutThousandSeparators may write to the inner edit again from inside its own change, so
  // change events are held until both steps are done, and released even after an exception.
  HoldChangeEvents(true, true);
  WithFinally(
      [&] {
        TuiCustomEdit::InnerEditChanged();
        if (!InnerEditShown()) RefreshDrawnValue();
        TuiCustomTextEditProperties* p = TextProperties();
        if (Focused() && p->HoldsNumber() && p->UsesThousandSeparators(FDisplaySynchronizing))
          LayOutThousandSeparators();
      },
      [&] { HoldChangeEvents(false, true); });
}

void TuiCustomTextEdit::LayOutThousandSeparators() {
  const char separator = FormatSettings().ThousandSeparator;
  const AnsiString before = InnerText();
  AnsiString laid = before;
  InsertThousandSeparators(laid);
  // A text that is not a number once laid out stays as typed, caret included.
  if (!IsFloatText(laid)) return;
  const Integer caret = std::min<Integer>(FInnerText->GetSelStart(), static_cast<Integer>(before.size()));
  Integer digits = 0;
  // The caret is remembered as the number of characters before it that are not separators, because
  // separators may come or go to its left. With "1234" and the caret at its end the count is 4; in
  // "1,234" the fourth such character is at index 4, so the caret goes to 5.
  for (Integer i = 0; i < caret; ++i)
    if (before[static_cast<std::size_t>(i)] != separator) ++digits;
  PushValueToInnerEdit(Variant(laid));
  if (digits == 0) return;
  Integer seen = 0;
  for (std::size_t i = 0; i < laid.size(); ++i) {
    if (laid[i] == separator) continue;
    if (++seen == digits) {
      FInnerText->SetSelStart(static_cast<Integer>(i + 1));
      return;
    }
  }
}

// ---- lookup items ----

void TuiCustomTextEdit::LookupKeyToEditValue(const Variant& AKey, Variant& AEditValue) {
  AnsiString text;
  // Without lookup data the text stays empty, and the conversion runs on that.
  if (FLookupData) FLookupData->KeyDisplayText(AKey, text);
  DisplayToEditValue(Variant(text), AEditValue, false);
}

Integer TuiCustomTextEdit::LookupKeyToIndex(const Variant& AKey) {
  // In this class the key is itself the item's index; a Null or Empty key means no item.
  if (VarIsNull(AKey) || VarIsEmpty(AKey)) return -1;
  return VarToInteger(AKey);
}

void TuiCustomTextEdit::LookupItemSelected() {
  Variant key;
  FLookupData->ReadCurrentKey(key);
  Variant value;
  LookupKeyToEditValue(key, value);
  Variant current;
  GetEditValue(current);
  const bool differs = !ExactlyEqual(value, current);
  // An item equal to the current value asks for no edit and leaves the modified flag alone, but it
  // is still set and its text selected.
  if (differs && !StartEditing()) return;
  PushModifiedFlags();
  WithFinally([&] { TrySetEditValue(value); }, [&] { PopModifiedFlags(); });
  // Raised after the saved flags are back, since restoring them later would undo it.
  if (differs) SetValueModified(true);
  SelectWholeValue();
  QuickRecalcContainer(false);
}

void TuiCustomTextEdit::CheckLookupText() {
  if (FInnerText == nullptr) return;
  TuiCustomTextEditProperties* p = TextProperties();
  const TuiTextEditingKind kind = p->GetEditingStyle();
  if (kind == tekEdit || kind == tekNoEdit) {
    if (!ValueModified()) DataBinding()->SynchronizeEditor();
    return;
  }
  // Unless the text holds a modification not yet validated, or the editor owns its value, the edit
  // value decides and the text is rebuilt from it.
  if (!((ValueModified() && !ValueValidated()) || OwnsValue())) {
    RebuildDisplayValue();
    return;
  }
  Variant shown{InnerText()};
  if (p->CheckDisplayValue(shown, IsValueEditFocused())) return;
  // A text the check refuses is replaced by the empty display value with the modified flags
  // preserved. If the value was not modified, the edit value is then rebuilt to match the emptied
  // text.
  Variant empty;
  p->GetEmptyDisplayValue(empty);
  PushModifiedFlags();
  WithFinally([&] { DataBinding()->ShowDisplayValue(empty); }, [&] { PopModifiedFlags(); });
  if (!ValueModified()) RebuildEditValue();
}

Integer TuiCustomTextEdit::ReadItemIndex() {
  if (!FLookupData) return -1;
  Variant key;
  FLookupData->ReadCurrentKey(key);
  return LookupKeyToIndex(key);
}

TObject* TuiCustomTextEdit::GetItemObject() {
  const Integer index = ReadItemIndex();
  if (index == -1) return nullptr;
  return TextProperties()->GetLookupItems()->Objects(index);
}

void TuiCustomTextEdit::WriteItemIndex(Integer Value) {
  if (!FLookupData) return;
  const Integer old = ReadItemIndex();
  HoldClick(true);
  WithFinally(
      [&] {
        Variant key;
        IndexToLookupKey(Value, key);
        FLookupData->SetCurrentKey(key);
        // The key is read back after being set, so the edit value follows the item the lookup data
        // really holds, not the index asked for.
        FLookupData->ReadCurrentKey(key);
        Variant value;
        LookupKeyToEditValue(key, value);
        Variant current;
        GetEditValue(current);
        if (!ExactlyEqual(value, current)) ChangeEditValue(value);
      },
      [&] { HoldClick(false); });
  // Click is held during the change and sent once here, if the index moved. Writing index 2 over 2
  // sends nothing, though an edit value out of step with the item is still corrected.
  if (ReadItemIndex() == old) return;
  SetChangedSinceEnter(false);
  Click();
}
