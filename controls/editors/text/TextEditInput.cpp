// The text editor's keys, characters and wheel: the fixed-list keys, the caret keys over a
// completed selection, incremental search while typing, and moving through the lookup texts.
#include "controls/editors/control/EditFinally.h"
#include "controls/editors/text/TextEdit.h"
#include "controls/framework/base/RegisteredClasses.h"

namespace {

bool IsInputListKind(TuiTextEditingKind K) { return K == tekEditFixedList || K == tekFixedList; }

}  // namespace

// Besides the inherited keys and Delete, the lookup keys count as editing because they change the
// value. They do so only with items to walk and no open popup; Alt with Up or Down is left out.
bool TuiCustomTextEdit::IsEditingKeyDown(Word Key, TShiftState Shift) {
  if (TuiCustomEdit::IsEditingKeyDown(Key, Shift) || Key == VK_DELETE) return true;
  if (!FLookupData || FLookupData->HasNoItems() || !CanNavigateLookup(false) || HasOpenPopup()) return false;
  if (Key == VK_PRIOR || Key == VK_NEXT) return true;
  return (Key == VK_UP || Key == VK_DOWN) && !Shift.Contains(ssAlt);
}

// The control characters are Backspace (8), Ctrl+V (22) and Ctrl+X (24). The cast keeps letters
// above 127 in the range, since a signed char would make them negative.
bool TuiCustomTextEdit::IsEditingKeyPress(char Key) {
  return Key == 8 || Key == 22 || Key == 24 || static_cast<unsigned char>(Key) >= 32;
}

void TuiCustomTextEdit::KeyPress(char& Key) {
  if (Key == 27 && EscapeHandled() && !HasOpenPopup()) FSkipEnterEscape = false;
  TuiCustomEdit::KeyPress(Key);
}

void TuiCustomTextEdit::DoExit() {
  // OnExit may free the editor.
  TuiObjectLinkGuard link(this);
  TuiCustomEdit::DoExit();
  if (link.Alive()) SetFindSelection(false);
}

// ---- keys ----

void TuiCustomTextEdit::ProcessKeyDown(Word& Key, TShiftState Shift) {
  const TuiTextEditingKind kind = TextProperties()->GetEditingStyle();
  auto afterKeyDown = [&] {
    // A copy of the event is called, so a handler that reassigns OnAfterKeyDown does not replace
    // the one that is running.
    if (OnAfterKeyDown) TKeyEvent(this->OnAfterKeyDown)(this, Key, Shift);
  };
  // A fixed list has no caret to move and nothing to delete, so these keys end the search
  // highlight and go no further, unless they form an editor shortcut.
  if (kind == tekFixedList && !IsEditorShortCut(Key, Shift) &&
      (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DELETE)) {
    SetFindSelection(false);
    afterKeyDown();
    Key = 0;
    return;
  }
  // The mark is set before the inherited handling and taken back at the end only if the key is
  // still there, so a key zeroed on the way stays marked as handled.
  if (FInnerText != nullptr) FInnerText->SetKeyHandled(true);
  // The inherited handling can zero Key and change the search state, and the Enter test below
  // needs both as they were.
  const Word pressed = Key;
  const bool found = FFindSelection;
  // Tab's OnExit on the way may free the editor.
  TuiObjectLinkGuard link(this);
  TuiCustomEdit::ProcessKeyDown(Key, Shift);
  if (!link.Alive()) return;
  if (pressed == VK_RETURN && found) SelectWholeValue();
  if (Key != 0) {
    switch (Key) {
      case VK_LEFT:
      case VK_RIGHT:
        // An arrow without Shift collapses the selection instead of moving on from it. With start
        // 2 and length 3, Right puts the caret at 5 and Left at 2; the key is then used up.
        if (!Shift.Contains(ssShift) && SelLength() > 0) {
          if (Key == VK_RIGHT) SetSelStart(SelStart() + SelLength());
          else SetSelStart(SelStart());
          SetSelLength(0);
          Key = 0;
        }
        SetFindSelection(false);
        break;
      case VK_HOME:
      case VK_END:
        // Only a fixed list uses Home and End to walk the items; in the other kinds they stay
        // caret keys for the inner edit.
        if (kind == tekFixedList && TakesNavigationKey(Key, Shift)) Key = 0;
        break;
      case VK_PRIOR:
      case VK_NEXT:
      case VK_UP:
      case VK_DOWN:
        if (TakesNavigationKey(Key, Shift)) {
          Key = 0;
        } else {
          // The inner edit is single-line: these keys have nothing to move.
          afterKeyDown();
          Key = 0;
        }
        break;
      case VK_DELETE:
        // This kind takes no Delete, since removing characters could leave a text that is no item.
        // The event still fires before the key is dropped.
        if (kind == tekEditFixedList) {
          afterKeyDown();
          Key = 0;
        } else {
          SetFindSelection(false);
        }
        break;
      default:
        break;
    }
  }
  if (Key == VK_END && SelLength() == 0 && kind != tekFixedList) SetFindSelection(false);
  if (Key != 0 && FInnerText != nullptr) FInnerText->SetKeyHandled(false);
}

// True means the key was meant for the lookup, even if the step left the same item current, as
// Down on the last item does. The caller then drops the key without firing OnAfterKeyDown.
bool TuiCustomTextEdit::TakesNavigationKey(Word Key, TShiftState Shift) {
  if (!TextProperties()->UsesLookupData() || !FLookupData || !CanNavigateLookup(false) || FLookupData->HasNoItems())
    return false;
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_PRIOR:
      StepLookup(ctrl ? lsFirst : lsPageUp);
      break;
    case VK_NEXT:
      StepLookup(ctrl ? lsLast : lsPageDown);
      break;
    case VK_END:
      StepLookup(lsLast);
      break;
    case VK_HOME:
      StepLookup(lsFirst);
      break;
    case VK_UP:
      StepLookup(lsPrevious);
      break;
    default:
      StepLookup(lsNext);
      break;
  }
  return true;
}

// Moves through the lookup for both keys and wheel. Change events and clicks are held during the
// step, and the cleanup lets them go even if the step throws. The old FLookupNavigating is put
// back rather than cleared, so a nested step does not end the outer one's state.
void TuiCustomTextEdit::StepLookup(TuiLookupStep ADirection) {
  HoldChangeEvents(true, true);
  const bool wasNavigating = FLookupNavigating;
  FLookupNavigating = true;
  WithFinally(
      [&] {
        const Integer oldKey = FLookupData->CurrentKey();
        HoldClick(true);
        WithFinally([&] { FLookupData->StepCurrentKey(ADirection, false); }, [&] { HoldClick(false); });
        // Compared by key, so a step that ends on the same item neither marks the editor modified
        // nor posts a value.
        if (FLookupData->CurrentKey() == oldKey) return;
        SetModifiedByUser();
        if (CanPostEditValue() && EffectiveProperties()->ImmediatePost && ValidatePendingValue(true))
          WriteEditValue(false);
      },
      [&] {
        FLookupNavigating = wasNavigating;
        HoldChangeEvents(false, true);
      });
}

bool TuiCustomTextEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TuiCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!CanNavigateLookup(true) || HasOpenPopup() || !TextProperties()->UsesLookupData() || !FLookupData ||
      FLookupData->HasNoItems())
    return false;
  // StartEditing comes after all the other tests, so a wheel turn that cannot move the lookup does
  // not put the editor into editing.
  if (!AllowsMouseWheel(Shift) || !StartEditing()) return false;
  StepLookup(WheelDelta > 0 ? lsPrevious : lsNext);
  return true;
}

// ---- characters: incremental search ----

bool TuiCustomTextEdit::SearchStep(AnsiString& S) {
  const TuiTextEditingKind kind = TextProperties()->GetEditingStyle();
  AnsiString text = S;
  // A double-byte character from the IME arrives in two parts; the search needs both to compare
  // whole characters.
  const char secondByte = FInnerText != nullptr ? FInnerText->GetLastImeChar() : '\0';
  if (secondByte != '\0') text += secondByte;
  AnsiString tail;
  // On a match, text holds the part searched for and tail the rest of the item.
  const bool found = FLookupData->Locate(text, tail, false);
  if (found) {
    S = text;
    // The edit inserts the character's second byte itself.
    if (secondByte != '\0' && !S.empty()) {
      tail.insert(tail.begin(), S.back());
      S.pop_back();
    }
  }
  FFindSelection = found;
  // An empty search text is no completion. The kinds with typed text are cleared, while a fixed
  // list keeps showing its value.
  if (S.empty()) {
    if (kind != tekFixedList) StoreDisplayValue(Variant(AnsiString()));
    FFindSelection = false;
  }
  if (found) {
    DataBinding()->ShowDisplayValue(Variant(S + tail));
    // The completed part is selected so that the next character replaces it: with S "Ap" and tail
    // "ple" the editor shows "Apple", the caret is at 2 and "ple" is selected.
    SetSelStart(static_cast<Integer>(S.size()));
    SetSelLength(static_cast<Integer>(tail.size()));
  }
  RefreshDrawnValue();
  return found;
}

void TuiCustomTextEdit::ProcessKeyPress(char& Key) {
  if (FInnerText != nullptr) FInnerText->SetKeyHandled(true);
  TuiCustomEdit::ProcessKeyPress(Key);
  if (Key == 0) return;
  FSearchWroteText = false;
  TuiCustomTextEditProperties* p = TextProperties();
  const TuiTextEditingKind kind = p->GetEditingStyle();
  bool found = false;
  SetUserValueChange(true);
  // Without highlighting, a fixed list has no typed part to shorten, so Backspace just ends the
  // search. Key is 0 from here on and neither branch below runs.
  if (kind == tekFixedList && Key == 8 && !p->GetFixedListHighlight()) {
    Key = 0;
    SetFindSelection(false);
  }
  const Integer oldKey = FLookupData ? FLookupData->CurrentKey() : -1;
  // SearchStep overwrites FFindSelection, so the state before this key is kept for the unmatched
  // case.
  const bool oldFind = FFindSelection;
  const bool usesLookup = p->UsesLookupData() && FLookupData;
  // The search writes the text: its change events fire once the search is done, where a handler
  // that frees the editor leaves nothing of it running.
  const TuiObjectLinkGuard link(this);
  HoldClick(true);
  HoldChangeEvents(true);
  WithFinally(
      [&] {
        // A plain edit searches only with IncrementalSearch on; the two list kinds always do when
        // there is lookup data.
        const bool applies =
            usesLookup && ((kind == tekEdit && p->GetIncrementalSearch()) || IsInputListKind(kind));
        const auto ch = static_cast<unsigned char>(Key);
        if (Key == 8 && applies) {
          const AnsiString text = InnerText();
          // With no completion showing, the part after the caret is treated as one. For "Apple"
          // with the caret at 3, "le" is selected, "App" loses its last letter and "Ap" is
          // searched.
          if (kind == tekEditFixedList && !text.empty() && !FFindSelection) {
            SetSelLength(static_cast<Integer>(text.size()) - SelStart());
            FFindSelection = true;
          }
          if (FFindSelection) {
            const auto tail = static_cast<std::size_t>(std::max<Integer>(0, SelLength()));
            AnsiString s = text.substr(0, text.size() - std::min(tail, text.size()));
            if (!s.empty()) s.pop_back();
            FSearchWroteText = true;
            found = SearchStep(s);
          }
          if (kind == tekFixedList) Key = 0;
        } else if (ch >= 32 && usesLookup) {
          const AnsiString text = InnerText();
          const Integer selStart = SelStart(), selLength = SelLength();
          // In a plain edit the search does not start with the caret inside the text, where a
          // completion would overwrite what follows.
          const bool mayStart = IsInputListKind(kind) || FFindSelection || selLength > 0 ||
                                selStart == static_cast<Integer>(text.size());
          if (applies && mayStart) {
            FSearchWroteText = true;
            AnsiString s;
            // The selection is normally the completion from the last step, so the new search text
            // is what stands before it plus the character.
            if (selLength > 0) {
              s = text.substr(0, static_cast<std::size_t>(selStart)) + Key;
            } else if (kind != tekFixedList) {
              s = text;
              // With nothing selected, the character goes in at the caret; the minimum keeps the
              // position inside the text.
              s.insert(std::min(static_cast<std::size_t>(selStart), s.size()), 1, Key);
            } else if (FFindSelection) {
              // A running search in a fixed list first tries to extend the whole text, and if that
              // matches nothing starts over with the character alone.
              s = text + Key;
              found = SearchStep(s);
              if (!found) s = AnsiString(1, Key);
            } else {
              s = AnsiString(1, Key);
            }
            if (!found) found = SearchStep(s);
            // Without highlighting there is no visible typed part, so a failed longer search falls
            // back to items starting with this character.
            if (kind == tekFixedList && !p->GetFixedListHighlight() && !found) {
              s = AnsiString(1, Key);
              found = SearchStep(s);
            }
          }
          if (IsInputListKind(kind) && !found) {
            // An unmatched character is not entered; the completion so far stays highlighted.
            Key = 0;
            if (kind == tekEditFixedList && !InnerText().empty()) FFindSelection = true;
            if (kind == tekFixedList && p->GetFixedListHighlight() && oldFind) FFindSelection = true;
          }
        }
      },
      [&] {
        // Letting the held events go can run a handler that frees the editor. It therefore comes
        // first, and no member is touched until the link is checked.
        HoldChangeEvents(false, true);
        if (!link.Alive()) return;
        HoldClick(false);
        SetUserValueChange(false);
        if (usesLookup && FLookupData->CurrentKey() != oldKey) SetModifiedByUser();
      });
  if (!link.Alive()) {
    Key = 0;
    return;
  }
  // The search has already written the text, character included; passing the key on would enter it
  // twice.
  if (found) Key = 0;
  if (Key != 0 && FInnerText != nullptr) FInnerText->SetKeyHandled(false);
}
