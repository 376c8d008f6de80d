/*
 * Edits a text laid out position by position along a mask, where a position is either a literal or
 * a slot that holds a character or BlankChar. Typing overwrites a slot and deleting writes
 * BlankChar back, so neither shifts the text after it. CaretMoved keeps one character selected as
 * an overwrite caret, and the key methods build on that selection. They mostly set the text and
 * the caret themselves and return false; the moves return true while Shift selects, which leaves
 * the key to the inner edit.
 */
#include "controls/editors/mask/MaskStandardMode.h"

#include <algorithm>

#include "platform/ui/VirtualKeys.h"

bool TuiMaskEditStandardMode::IsLiteral(Integer APosition) const {
  // Counting a position out of range as no literal is what ends the callers' loops that have no
  // bound of their own, such as the one in CursorAtStart.
  if (APosition < 0 || static_cast<std::size_t>(APosition) >= FMask.ItemCount()) return false;
  return dynamic_cast<const TuiStandardMaskLiteralItem*>(&FMask.Items(static_cast<std::size_t>(APosition))) != nullptr;
}

void TuiMaskEditStandardMode::Compile(const AnsiString& AEditMask) {
  EditMask = AEditMask;
  if (IsBlankEditMask(AEditMask)) {
    FMask.ClearMask();
    return;
  }
  FMask.SetMask(AEditMask);
  // Without a live edit the empty value is still owed, and UpdateEmptyEditValue sets it later.
  EditValuePending = !HasLiveEdit();
}

AnsiString TuiMaskEditStandardMode::FormatText(const AnsiString& AText, bool AWithLiterals) {
  AnsiString text = AText;
  FMask.FitText(text, true, AWithLiterals);
  return InCharCase(text);
}

bool TuiMaskEditStandardMode::CursorAtStart() {
  Integer literals = 0;
  while (IsLiteral(literals)) ++literals;
  const Integer start = Edit()->MaskSelStart();
  // Any place up to the first slot counts as the start: after the literals "+7 (" that is 0 to 4.
  // A longer selection counts only with the caret at its left end.
  return start <= literals && (Edit()->MaskSelLength() < 2 || Edit()->MaskCaretPosition() == start);
}

bool TuiMaskEditStandardMode::CursorAtEnd() { return Edit()->MaskSelStart() == TextLength(); }

bool TuiMaskEditStandardMode::TextIsComplete(const AnsiString& AText) {
  AnsiString text = AText;
  if (FMask.IsComplete(text)) return true;
  return ModeProperties()->MaskIgnoreBlank() && AText == FormatText(AnsiString(), true);
}

void TuiMaskEditStandardMode::CaretMoved() {
  if (Edit() == nullptr || !Edit()->MaskHasWindow() || FMask.ItemCount() == 0) return;
  // At the end of the text there is no character to select.
  if (Edit()->MaskSelLength() == 0 && Edit()->MaskSelStart() < TextLength()) Edit()->MaskSetSelLength(1);
}

void TuiMaskEditStandardMode::ClickedPastText() {
  if (Edit() == nullptr || !Edit()->MaskHasWindow() || FMask.ItemCount() == 0) return;
  const AnsiString text = Edit()->MaskInnerText();
  const auto length = static_cast<Integer>(text.size());
  if (Edit()->MaskSelLength() != 0 || Edit()->MaskSelStart() < length) return;
  // The first blank slot wins, else the last slot: with "_" as the blank, "12/__" gives 3 and
  // "12/34" gives 4. With literals only, the target stays -1 and the caret is left alone.
  Integer target = -1;
  for (Integer i = 0; i < length; ++i) {
    if (IsLiteral(i)) continue;
    target = i;
    if (text[static_cast<std::size_t>(i)] == FMask.BlankChar) break;
  }
  if (target >= 0) Edit()->MaskSetSelStart(target);
}

bool TuiMaskEditStandardMode::MoveRight() {
  const Integer start = Edit()->MaskSelStart();
  const Integer length = Edit()->MaskSelLength();
  const Integer textLength = TextLength();
  if (Edit()->MaskShiftSelecting()) {
    // Not reported: the overwrite caret would select the character again before the key runs.
    if (length == 1 && Edit()->MaskCaretPosition() == start) Edit()->MaskSetSelectionInternally(start, 0);
    return true;
  }
  if (length < 2) {
    Integer position = start + 1;
    while (position < textLength && IsLiteral(position)) ++position;
    if (position <= textLength) Edit()->MaskSetSelStart(position);
    return false;
  }
  const Integer end = start + length;
  // The selection collapses onto its last slot: for "12/" in "12/34" the end 3 goes back over the
  // literal to 2, then onto 1. When the selection reaches the end of the text, the last step is
  // left out and the caret stays after that slot.
  Integer position = end;
  while (position > start && IsLiteral(position - 1)) --position;
  if (end < textLength && position > start) --position;
  Edit()->MaskSetSelStart(position);
  return false;
}

bool TuiMaskEditStandardMode::MoveLeft() {
  const Integer start = Edit()->MaskSelStart();
  const Integer length = Edit()->MaskSelLength();
  if (Edit()->MaskShiftSelecting()) {
    if (length == 1) {
      Edit()->MaskSetSelectionInternally(start + 1, 0);
      Edit()->MaskSendKeyDown(VK_LEFT);
      Edit()->MaskSendKeyDown(VK_LEFT);
    }
    return true;
  }
  if (length < 2) {
    Integer position = start - 1;
    while (position >= 0 && IsLiteral(position)) --position;
    if (position >= 0) Edit()->MaskSetSelStart(position);
    return false;
  }
  const Integer end = start + length;
  Integer position = start;
  while (position < end && IsLiteral(position)) ++position;
  // A selection of literals only has no slot to land on, so it collapses to the end of the text if
  // it reaches there, else to its start.
  if (position == end) position = end >= TextLength() ? end : start;
  Edit()->MaskSetSelStart(position);
  return false;
}

bool TuiMaskEditStandardMode::GotoStart() {
  if (Edit()->MaskShiftSelecting()) return true;
  Edit()->MaskSetSelStart(0);
  // MoveRight carries the caret over the leading literals, from 0 to 4 for "+7 (".
  if (IsLiteral(0)) MoveRight();
  return false;
}

bool TuiMaskEditStandardMode::GotoEnd() {
  if (Edit()->MaskShiftSelecting()) return true;
  Edit()->MaskSetSelStart(TextLength());
  return false;
}

bool TuiMaskEditStandardMode::BlankSelection(AnsiString& AText) {
  const Integer start = Edit()->MaskSelStart();
  const Integer end = std::min<Integer>(start + Edit()->MaskSelLength(), static_cast<Integer>(AText.size()));
  bool any = false;
  for (Integer i = start; i < end; ++i) {
    if (IsLiteral(i)) continue;
    AText[static_cast<std::size_t>(i)] = FMask.BlankChar;
    any = true;
  }
  // True means that a slot was selected, even one already blank; DeleteChar tests for a real
  // change separately.
  return any;
}

bool TuiMaskEditStandardMode::DeleteChar() {
  const Integer start = Edit()->MaskSelStart();
  AnsiString text = Edit()->MaskInnerText();
  // One write for the whole selection: the user's one key is one change of the text.
  if (!BlankSelection(text)) return false;
  if (text != Edit()->MaskInnerText()) Edit()->MaskSetInnerText(text);
  Edit()->MaskSetSelStart(start);
  return false;
}

bool TuiMaskEditStandardMode::Backspace() {
  // In "12/34" with the caret on the "3", MoveLeft goes to position 1 and DeleteChar blanks the
  // "2". A longer selection is blanked where it stands.
  if (Edit()->MaskSelLength() <= 1) MoveLeft();
  DeleteChar();
  return false;
}

bool TuiMaskEditStandardMode::TypeChar(char& Key) {
  const Integer start = Edit()->MaskSelStart();
  AnsiString text = Edit()->MaskInnerText();
  if (text.empty() || start < 0 || start >= static_cast<Integer>(text.size())) return false;
  if (IsLiteral(start)) {
    Edit()->MaskSetShiftSelecting(false);
    if (Edit()->MaskSelLength() > 1) DeleteChar();
    MoveRight();
    // The character is tried again at the new place; without this test a caret that could not move
    // would make the retry endless.
    if (Edit()->MaskSelStart() != start) TypeChar(Key);
    return false;
  }
  if (static_cast<std::size_t>(start) >= FMask.ItemCount()) return false;
  char ch = Key;
  if (!FMask.Items(static_cast<std::size_t>(start)).Accepts(ch)) return false;
  if (!Edit()->MaskIsCharAllowedAt(ch, start + 1)) return false;
  Key = InCharCase(ch);
  if (Key == 0) {
    ErrorBeep();
    return false;
  }
  // The rest of a longer selection is blanked in the same write, so "5" typed over "12" gives "5_"
  // when "_" is the blank.
  if (Edit()->MaskSelLength() > 1) BlankSelection(text);
  text[static_cast<std::size_t>(start)] = Key;
  Edit()->MaskSetInnerText(text);
  Edit()->MaskSetSelStart(start);
  // This has to come before MoveRight, which does not advance the caret while Shift selects.
  Edit()->MaskSetShiftSelecting(false);
  MoveRight();
  return false;
}

bool TuiMaskEditStandardMode::Paste(const AnsiString& AText, AnsiString& ANewText, Integer& ACaret) {
  const Integer count = static_cast<Integer>(FMask.ItemCount());
  AnsiString text = FormatText(Edit()->MaskInnerText(), true);
  const Integer start = std::min(Edit()->MaskSelStart(), count);
  const Integer end = std::min(start + Edit()->MaskSelLength(), count);
  for (Integer i = start; i < end; ++i)
    if (!IsLiteral(i)) text[static_cast<std::size_t>(i)] = FMask.BlankChar;
  // The pasted text may begin with the literals that stand before the caret, or with their end.
  Integer literals = 0;
  while (literals < start && IsLiteral(start - literals - 1)) ++literals;
  // The longest match wins: with "+7 (" before the caret, pasting "(12" fails at three and two
  // characters and skips one, the "(".
  std::size_t skipped = std::min<std::size_t>(static_cast<std::size_t>(literals), AText.size());
  while (skipped > 0 && AText.compare(0, skipped, text, static_cast<std::size_t>(start) - skipped, skipped) != 0)
    --skipped;
  Integer position = start;
  for (const char c : AText.substr(skipped)) {
    // A literal the pasted text leaves out is passed over; one it holds stands in its place.
    auto holds = [&](Integer APosition) {
      char ch = c;
      return FMask.Items(static_cast<std::size_t>(APosition)).Accepts(ch);
    };
    while (position < count && IsLiteral(position) && !holds(position)) ++position;
    // More characters than places refuse the whole paste; only the local copy of the text has
    // changed by then.
    if (position >= count) return false;
    if (!IsLiteral(position)) {
      char ch = c;
      if (FMask.Items(static_cast<std::size_t>(position)).Accepts(ch)) {
        if (!Edit()->MaskIsCharAllowedAt(ch, position + 1) || ch == 0) return false;
      } else if (c == FMask.BlankChar || c == ' ') {
        // A slot that does not accept a space takes it as a blank.
        ch = FMask.BlankChar;
      } else {
        return false;
      }
      text[static_cast<std::size_t>(position)] = ch;
    }
    ++position;
  }
  while (position < count && IsLiteral(position)) ++position;
  ANewText = InCharCase(text);
  ACaret = position;
  return true;
}

void TuiMaskEditStandardMode::ResyncWithEditValue() {
  TuiMaskEditCustomMode::ResyncWithEditValue();
  CaretMoved();
}

void TuiMaskEditStandardMode::UpdateEmptyEditValue() {
  if (!EditValuePending) return;
  if (Edit() != nullptr) Edit()->MaskSetEditValue(Variant(FMask.EmptyEditValue()));
  // The flag goes off even without an edit, so the value is set at most once for each Compile.
  EditValuePending = false;
}

AnsiString TuiMaskEditStandardMode::DisplayText(const AnsiString& AText, bool AWithLiterals) {
  if (FMask.ItemCount() == 0) return AText;
  AnsiString text = AText;
  IuiMaskModeProperties* properties = ModeProperties();
  // Without properties the character case counts as normal.
  FMask.FitText(text, properties == nullptr || properties->MaskCharCase() == ecNormal, AWithLiterals);
  FMask.ToEditValue(text);
  return InCharCase(text);
}
