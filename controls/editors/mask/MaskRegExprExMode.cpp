/*
 * Runs a regular expression mask that fills in forced characters by itself. FHead is the text up
 * to the caret, FTail the rest, and FRegExpr stands where FHead ends; key handlers keep these in
 * step with the inner edit. A typed character and the forced ones after it form a unit that is
 * moved over and deleted as a whole. Completion is off while text that already holds its forced
 * characters is replayed, as they would be added twice. Key handlers call ResyncUnits first, and
 * changes to the text end in RetestTail.
 */
#include "controls/editors/mask/MaskRegExprExMode.h"

#include "platform/ui/VirtualKeys.h"

TuiMaskEditRegExprExMode::TuiMaskEditRegExprExMode(IuiMaskModeEditor* AEdit, IuiMaskModeProperties* AProperties)
    : TuiMaskEditRegExprMode(AEdit, AProperties) {
  // FForced gathers what completion adds and FRemovedCount counts what it takes back, so both must
  // be reset before a step that is to be measured.
  FRegExpr->OnCharInserted = [this](char Ch) { FForced += InCharCase(Ch); };
  FRegExpr->OnCharRemoved = [this] { ++FRemovedCount; };
  FRegExpr->SetAutoComplete(true);
  ClearForced();
}

bool TuiMaskEditRegExprExMode::Paste(const AnsiString& AText, AnsiString& ANewText, Integer& ACaret) {
  // The selection a paste replaces is whole units, as any other change.
  ResyncUnits();
  return TuiMaskEditRegExprMode::Paste(AText, ANewText, ACaret);
}

void TuiMaskEditRegExprExMode::Compile(const AnsiString& AEditMask) {
  ClearForced();
  // Forced characters at the start of the mask gather in FForced during this call and are left
  // there for UpdateEmptyEditValue.
  TuiMaskEditRegExprMode::Compile(AEditMask);
  if (!IsBlankEditMask(AEditMask)) EditValuePending = !HasLiveEdit();
}

AnsiString TuiMaskEditRegExprExMode::ForcedPrefix() {
  FCopyForced.clear();
  // Worked out on a copy, so that neither FRegExpr's position nor FForced is disturbed.
  std::unique_ptr<TuiRegExpr> copy = MakeCopy(false, [this](char Ch) { FCopyForced += InCharCase(Ch); });
  if (!copy) return AnsiString();
  copy->SetAutoComplete(true);
  return FCopyForced;
}

AnsiString TuiMaskEditRegExprExMode::EmptyEditText() { return ForcedPrefix(); }

AnsiString TuiMaskEditRegExprExMode::FormatText(const AnsiString& AText, bool) {
  if (!FRegExpr->Ready()) return AnsiString();
  // The text is replayed without completion, then completion adds what must follow: accepted "12"
  // with a forced "-" gives "12-".
  CompletionOff();
  ClearForced();
  const AnsiString accepted = PlainFormatText(AText);
  FRegExpr->SetAutoComplete(true);
  return InCharCase(accepted + FForced);
}

void TuiMaskEditRegExprExMode::BeforeSelectAll() {
  CompletionOff();
  TuiMaskEditRegExprMode::BeforeSelectAll();
  CompletionOn();
}

bool TuiMaskEditRegExprExMode::TextIsComplete(const AnsiString& AText) {
  FCopyForced.clear();
  std::unique_ptr<TuiRegExpr> copy = MakeCopy(false, [this](char Ch) { FCopyForced += InCharCase(Ch); });
  if (!copy) return false;
  copy->SetAutoComplete(true);
  // The forced prefix alone is what an empty editor holds, so it counts as complete.
  if (AText == FCopyForced) return true;
  copy->SetAutoComplete(false);
  copy->Restart();
  for (char c : AText) {
    char ch = c;
    if (!copy->StepForward(ch)) return false;
  }
  // Ignoring blanks lets an unfinished text pass, but a character the mask refuses has already
  // failed it above.
  return ModeProperties()->MaskIgnoreBlank() || copy->AtFinalState();
}

// Switches completion on and keeps the caret out of the middle of a unit. With FHead "123" and a
// forced "-" next, one character is appended; stepping back takes off "-" and "3", so
// FRemovedCount is 1 and 1 + 1 - 1 = 1 character, the "3", moves to FTail. The caret then stands
// after "12".
void TuiMaskEditRegExprExMode::CompletionOn() {
  const std::size_t before = FForced.size();
  FRegExpr->SetAutoComplete(true);
  const std::size_t appended = FForced.size() - before;
  if (appended == 0) return;
  FRemovedCount = 0;
  FRegExpr->StepBack();
  std::size_t count = FRegExpr->AtStartState()
                          ? FHead.size()
                          : std::min(FHead.size(), static_cast<std::size_t>(FRemovedCount) + 1 - appended);
  FTail.insert(0, FHead.substr(FHead.size() - count));
  FHead.erase(FHead.size() - count);
  if (HasLiveEdit() && count > 0) MoveCaretToHeadEnd();
  ClearForced();
}

void TuiMaskEditRegExprExMode::MoveCaretToHeadEnd() {
  Edit()->MaskSetSelectionInternally(static_cast<Integer>(FHead.size()), 0);
}

// Needs a non-empty FTail. The forced characters reported are already in the text, so they are
// moved over from FTail, not inserted. A refused character still moves, alone.
void TuiMaskEditRegExprExMode::StepUnitForward() {
  ClearForced();
  char ch = FTail[0];
  FHead += FTail[0];
  FTail.erase(0, 1);
  if (!FRegExpr->StepForward(ch)) return;
  const std::size_t count = std::min(FForced.size(), FTail.size());
  FHead += FTail.substr(0, count);
  FTail.erase(0, count);
  ClearForced();
}

void TuiMaskEditRegExprExMode::StepUnitBack() {
  FRemovedCount = 0;
  FRegExpr->StepBack();
  // The typed character plus the forced ones after it: with "123-" one removal is reported, so the
  // two characters "3-" move. Back at the start state, all of FHead moves, a forced prefix
  // included.
  std::size_t count = std::min(FHead.size(), static_cast<std::size_t>(FRemovedCount) + 1);
  if (FRegExpr->AtStartState()) count = FHead.size();
  FTail.insert(0, FHead.substr(FHead.size() - count));
  FHead.erase(FHead.size() - count);
  ClearForced();
}

void TuiMaskEditRegExprExMode::ResyncUnits() {
  if (!HasLiveEdit() || !Edit()->MaskHasWindow() || !FRegExpr->Ready()) return;
  const AnsiString text = Edit()->MaskInnerText();
  // The split was never made for this text, so all of it starts as tail.
  if (FHead.empty() && FTail.empty() && !text.empty()) {
    FTail = text;
    FRegExpr->Restart();
    NeedResync = true;
  }
  if (!NeedResync) return;
  NeedResync = false;
  const std::size_t start = static_cast<std::size_t>(Edit()->MaskSelStart());
  const std::size_t end = start + static_cast<std::size_t>(Edit()->MaskSelLength());
  while (FHead.size() < start && !FTail.empty()) StepUnitForward();
  // The selection starts inside a unit: for "123-4" and start 3, FHead has grown to "123-", so it
  // goes back to "12" and the caret to 2.
  if (FHead.size() > start) {
    StepUnitBack();
    MoveCaretToHeadEnd();
  }
  const std::size_t before = FHead.size();
  while (FHead.size() > start) StepUnitBack();
  if (FHead.size() < before) MoveCaretToHeadEnd();
  // The end is widened to a whole unit: selecting only the "3" of "123-4" becomes start 2, length
  // 2.
  if (start < end) {
    const std::size_t selStart = FHead.size();
    while (FHead.size() < end && !FTail.empty()) StepUnitForward();
    Edit()->MaskSetSelectionInternally(static_cast<Integer>(selStart), static_cast<Integer>(FHead.size() - selStart));
  }
}

// Expects completion off and a tail that fits. The tail is replayed to its end to learn which
// forced characters must follow it.
void TuiMaskEditRegExprExMode::RecompleteTail() {
  if (FTail.empty()) return;
  const Integer caret = Edit()->MaskCaretPosition();
  for (char c : FTail) {
    char ch = c;
    FRegExpr->StepForward(ch);
  }
  ClearForced();
  FRegExpr->SetAutoComplete(true);
  const AnsiString collected = FForced;
  ClearForced();
  // The caret visits the end of the tail only to type forced characters there: one move each
  // way instead of one per character, which every key at the start of a long text would pay.
  if (!collected.empty()) {
    Edit()->MaskSetSelectionInternally(caret + static_cast<Integer>(FTail.size()), 0);
    FTail += collected;
    for (char c : collected) Edit()->MaskSendChar(c);
  }
  CompletionOff();
  // FTail now includes the added characters, and without completion each step takes back one, so
  // the expression returns to the caret.
  for (std::size_t i = 0; i < FTail.size(); ++i) FRegExpr->StepBack();
  if (!collected.empty()) Edit()->MaskSetSelectionInternally(caret, 0);
}

// Run after the inner edit has changed, since it works from the caret there. A tail the mask no
// longer accepts is dropped.
void TuiMaskEditRegExprExMode::RetestTail() {
  CompletionOff();
  if (TailFits()) RecompleteTail();
  else TruncateAtCaret();
  CompletionOn();
}

// Shrinks a selection that starts at 0 so that the forced prefix survives. With prefix "+1" and
// "+123" all selected, 2 characters are kept and the selection becomes start 2, length 2. As at
// least one character is kept, the caller's repeated call no longer finds the selection at 0.
bool TuiMaskEditRegExprExMode::KeepForcedPrefix() {
  const AnsiString prefix = ForcedPrefix();
  if (prefix.empty()) return false;
  const AnsiString text = Edit()->MaskInnerText();
  const std::size_t length = static_cast<std::size_t>(Edit()->MaskSelLength());
  const std::size_t kept = std::min(prefix.size(), length);
  CompletionOff();
  FRegExpr->Restart();
  for (char c : prefix) {
    char ch = c;
    FRegExpr->StepForward(ch);
  }
  FRegExpr->SetAutoComplete(true);
  ClearForced();
  FHead = prefix;
  FTail = text.substr(std::min(text.size(), kept), length - kept) + FTail;
  FCut.clear();
  Edit()->MaskSetSelectionInternally(static_cast<Integer>(kept), static_cast<Integer>(length - kept));
  return true;
}

bool TuiMaskEditRegExprExMode::Backspace() {
  ResyncUnits();
  ClearForced();
  if (HasSelection()) {
    CutSelection();
    if (Edit()->MaskSelStart() == 0 && KeepForcedPrefix()) return Backspace();
    Edit()->MaskSendChar(8);
    RetestTail();
    FCut.clear();
    return false;
  }
  if (FHead.empty()) return false;
  FRemovedCount = 0;
  FRegExpr->StepBack();
  // Everything before the caret was forced, nothing typed: for "+1" with the caret at 2, two
  // removals are reported. The first character is stepped over again to restore the position, and
  // the key is refused.
  if (FRegExpr->AtStartState() && Edit()->MaskSelStart() == FRemovedCount) {
    char ch = FHead[0];
    FRegExpr->StepForward(ch);
    ClearForced();
    ErrorBeep();
    return false;
  }
  const std::size_t count = std::min(FHead.size(), static_cast<std::size_t>(FRemovedCount) + 1);
  FHead.erase(FHead.size() - count);
  ClearForced();
  // The inner edit deletes one character per Backspace, so the whole unit takes several.
  for (std::size_t i = 0; i < count; ++i) Edit()->MaskSendChar(8);
  RetestTail();
  return false;
}

bool TuiMaskEditRegExprExMode::DeleteChar() {
  ResyncUnits();
  ClearForced();
  if (HasSelection()) return Backspace();
  if (FTail.empty()) return false;
  // Delete at position 0 would hit the forced prefix.
  if (Edit()->MaskCaretPosition() == 0 && !ForcedPrefix().empty()) {
    if (!FRegExpr->AtStartState()) FRegExpr->StepBack();
    ClearForced();
    ErrorBeep();
    return false;
  }
  char ch = FTail[0];
  // A trial step that only measures the unit; it is taken back once the characters are gone, so
  // that the tail is tested from the caret.
  const bool stepped = FRegExpr->StepForward(ch);
  const std::size_t unit = std::min(FTail.size(), 1 + FForced.size());
  for (std::size_t i = 0; i < unit; ++i) Edit()->MaskSendKeyDown(VK_DELETE);
  FTail.erase(0, unit);
  if (stepped) FRegExpr->StepBack();
  ClearForced();
  RetestTail();
  return false;
}

bool TuiMaskEditRegExprExMode::GotoEnd() {
  ResyncUnits();
  ClearForced();
  CompletionOff();
  PlainGotoEnd();
  CompletionOn();
  return true;
}

bool TuiMaskEditRegExprExMode::GotoStart() {
  ResyncUnits();
  ClearForced();
  PlainGotoStart();
  return true;
}

bool TuiMaskEditRegExprExMode::MoveLeft() {
  ResyncUnits();
  ClearForced();
  const TArrowSelection selection = ArrowSelection();
  if (selection.CollapsesAtCaret(true)) {
    CompletionOff();
    PlainMoveLeft();
    CompletionOn();
    return true;
  }
  if (selection.CollapsesAway(true) || FHead.empty()) return true;
  FRemovedCount = 0;
  PlainMoveLeft();
  // The key itself, passed on afterwards, makes one move, and the loop makes the others. If only
  // forced characters lie before the caret, none was typed, so one fewer is sent: "+1" at 2 gives
  // one extra Left.
  if (FRegExpr->AtStartState() && (selection.Start != 0 ? selection.Start : selection.Length) == FRemovedCount) --FRemovedCount;
  for (Integer i = 0; i < FRemovedCount && !FHead.empty(); ++i) {
    FTail.insert(FTail.begin(), FHead.back());
    FHead.pop_back();
    Edit()->MaskSendKeyDown(VK_LEFT);
  }
  ClearForced();
  return true;
}

bool TuiMaskEditRegExprExMode::MoveRight() {
  ResyncUnits();
  ClearForced();
  const TArrowSelection selection = ArrowSelection();
  if (selection.CollapsesAtCaret(false)) {
    CompletionOff();
    PlainMoveRight();
    CompletionOn();
    return true;
  }
  if (selection.CollapsesAway(false)) return true;
  PlainMoveRight();
  const AnsiString forced = FForced;
  ClearForced();
  // One extra Right per forced character; the passed key covers the typed one.
  for (std::size_t i = 0; i < forced.size() && !FTail.empty(); ++i) {
    FHead += FTail[0];
    FTail.erase(0, 1);
    Edit()->MaskSendKeyDown(VK_RIGHT);
  }
  return true;
}

bool TuiMaskEditRegExprExMode::TypeChar(char& Key) {
  ResyncUnits();
  ClearForced();
  bool cut = false;
  if (HasSelection()) {
    CutSelection();
    if (Edit()->MaskSelStart() == 0 && KeepForcedPrefix()) return TypeChar(Key);
    cut = true;
  }
  ClearForced();
  char ch = Key;
  if (!FRegExpr->StepForward(ch)) {
    // A refused character must not cost the user the selected text, which is still in the inner
    // edit.
    if (cut) UndoCut();
    ErrorBeep();
    FCut.clear();
    return false;
  }
  Key = InCharCase(ch);
  const AnsiString forced = FForced;
  ClearForced();
  FHead += Key;
  FHead += forced;
  // The inner edit replaces its selection here, so the tail can be tested only afterwards.
  Edit()->MaskSendChar(Key);
  for (char c : forced) Edit()->MaskSendChar(c);
  RetestTail();
  FCut.clear();
  return false;
}

void TuiMaskEditRegExprExMode::TextAssigned(const AnsiString& AText) {
  if (!FRegExpr->Ready()) return;
  CompletionOff();
  FRegExpr->Restart();
  for (char c : AText) {
    char ch = c;
    FRegExpr->StepForward(ch);
  }
  ClearForced();
  FRegExpr->SetAutoComplete(true);
  // The whole text goes into FHead first; ResyncUnits then steps back to where the selection
  // stands.
  FHead = AText + FForced;
  FTail.clear();
  ClearForced();
  if (HasLiveEdit()) {
    NeedResync = true;
    ResyncUnits();
  }
}

void TuiMaskEditRegExprExMode::UpdateEmptyEditValue() {
  if (!EditValuePending) return;
  // Gathered at compile time: the letter case may have changed since.
  if (Edit() != nullptr) Edit()->MaskSetEditValue(Variant(InCharCase(FForced)));
  EditValuePending = false;
}

void TuiMaskEditRegExprExMode::CutSelection() {
  // The inherited cut runs without completion; CompletionOn then puts the split back on a unit
  // boundary.
  CompletionOff();
  TuiMaskEditRegExprMode::CutSelection();
  CompletionOn();
}

void TuiMaskEditRegExprExMode::UndoCut() {
  CompletionOff();
  TuiMaskEditRegExprMode::UndoCut();
  CompletionOn();
}
