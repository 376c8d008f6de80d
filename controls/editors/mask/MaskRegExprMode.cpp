/*
 * Holds the text of an edit to a regular expression by stepping an engine one character at a time.
 * Each key method calls Resync, so that the engine, FHead and FTail agree with the caret; a Plain
 * operation then updates them, and FinishKey closes the key. A true result leaves the change of
 * the text to the inner edit; false means the key was refused or the mode has already changed the
 * text itself. TextIsComplete and Paste work on a second engine from MakeCopy, so the live one
 * keeps its place.
 */
#include "controls/editors/mask/MaskRegExprMode.h"

#include "controls/editors/mask/MaskRegExprPaste.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/ui/VirtualKeys.h"

void CompileMaskPattern(TuiRegExpr& AEngine, const AnsiString& APattern) {
  TMemoryStream stream;
  stream.WriteBuffer(APattern.data(), static_cast<Integer>(APattern.size()));
  try {
    AEngine.CompileFromStream(&stream);
  } catch (const EuiRegExprError&) {
    AnsiString message = uiResourceText(sMaskEditRegExprError);
    const TuiRegExprErrors& errors = AEngine.Errors();
    for (std::size_t i = 0; i < errors.Count(); ++i) message += "\r\n" + errors.Items(i).PositionedText();
    throw EuiMaskEditError(message);
  }
}

TuiMaskEditRegExprMode::TuiMaskEditRegExprMode(IuiMaskModeEditor* AEdit, IuiMaskModeProperties* AProperties)
    : TuiMaskEditCustomMode(AEdit, AProperties), FRegExpr(std::make_unique<TuiRegExpr>()) {
  if (IuiMaskModeProperties* properties = ModeProperties()) FRegExpr->CaseInsensitive = properties->MaskCaseInsensitive();
}

void TuiMaskEditRegExprMode::Compile(const AnsiString& AEditMask) {
  EditMask = AEditMask;
  if (IsBlankEditMask(AEditMask)) return;
  CompileMaskPattern(*FRegExpr, AEditMask);
}

// Filters the text rather than refusing it: a character the engine does not take is dropped and
// the walk goes on, so with a pattern of three digits "1a2" gives "12".
AnsiString TuiMaskEditRegExprMode::PlainFormatText(const AnsiString& AText) {
  if (!FRegExpr->Ready()) return AnsiString();
  FRegExpr->Restart();
  AnsiString result;
  for (char c : AText) {
    char ch = c;
    if (FRegExpr->StepForward(ch)) result += ch;
  }
  return result;
}

AnsiString TuiMaskEditRegExprMode::FormatText(const AnsiString& AText, bool) {
  return InCharCase(PlainFormatText(AText));
}

void TuiMaskEditRegExprMode::Resync() {
  if (!FRegExpr->Ready()) return;
  const AnsiString text = Edit()->MaskInnerText();
  // The rebuild runs only when a caret move was flagged or when there is text that neither part
  // holds. With "1234" and the caret at 2 it gives Head "12" and Tail "34".
  if (!((FHead.empty() && FTail.empty() && !text.empty()) || NeedResync)) return;
  NeedResync = false;
  FRegExpr->Restart();
  FTail = text;
  FHead.clear();
  const Integer caret = std::min<Integer>(Edit()->MaskCaretPosition(), static_cast<Integer>(text.size()));
  for (Integer i = 0; i < caret; ++i) {
    char ch = text[static_cast<std::size_t>(i)];
    FRegExpr->StepForward(ch);
    FHead += FTail[0];
    FTail.erase(0, 1);
  }
}

bool TuiMaskEditRegExprMode::TailFits() {
  std::size_t stepped = 0;
  bool fits = true;
  for (char c : FTail) {
    char ch = c;
    if (!FRegExpr->StepForward(ch)) {
      fits = false;
      break;
    }
    ++stepped;
  }
  // Only accepted characters are undone: a refused one has not moved the engine, and a step back
  // for it would go too far, into Head.
  for (std::size_t i = 0; i < stepped; ++i) FRegExpr->StepBack();
  return fits;
}

void TuiMaskEditRegExprMode::TruncateAtCaret() {
  AnsiString text = Edit()->MaskEditText();
  const std::size_t caret = std::min<std::size_t>(static_cast<std::size_t>(Edit()->MaskCaretPosition()), text.size());
  text.erase(caret, std::min(FTail.size(), text.size() - caret));
  Edit()->MaskSetEditTextInternally(text);
  Edit()->MaskSetSelectionInternally(static_cast<Integer>(text.size()), 0);
  FTail.clear();
}

bool TuiMaskEditRegExprMode::CompileCopy(TuiRegExpr& AEngine) {
  if (!FRegExpr->Ready()) return false;
  try {
    AEngine.CompileFromStream(FRegExpr->SourceStream());
  } catch (const EuiRegExprError&) {
    return false;
  } catch (const EuiMaskEditError&) {
    return false;
  }
  return true;
}

std::unique_ptr<TuiRegExpr> TuiMaskEditRegExprMode::MakeCopy(bool AAutoComplete,
                                                             const std::function<void(char)>& AOnInserted) {
  auto copy = std::make_unique<TuiRegExpr>();
  copy->CaseInsensitive = FRegExpr->CaseInsensitive;
  copy->OnCharInserted = AOnInserted;
  copy->SetAutoComplete(AAutoComplete);
  if (!CompileCopy(*copy)) return nullptr;
  return copy;
}

// The caret's side of the selection decides which part loses it. With "12345" and "23" selected,
// Head is "1" when the caret is on the left and "123" when it is on the right; both ways end with
// Head "1" and Tail "45". Only the second moves the engine, one step back for each character cut.
void TuiMaskEditRegExprMode::CutSelection() {
  const std::size_t start = static_cast<std::size_t>(Edit()->MaskSelStart());
  const std::size_t length = static_cast<std::size_t>(Edit()->MaskSelLength());
  if (FHead.size() == start) {
    FCut = FTail.substr(0, length);
    FTail.erase(0, length);
    CutAtRight = true;
  } else if (start + length == FHead.size()) {
    FCut = FHead.substr(start);
    FHead.erase(start);
    for (std::size_t i = 0; i < length; ++i) FRegExpr->StepBack();
    CutAtRight = false;
  }
}

void TuiMaskEditRegExprMode::UndoCut() {
  if (CutAtRight) {
    FTail = FCut + FTail;
  } else {
    for (char c : FCut) {
      char ch = c;
      FRegExpr->StepForward(ch);
    }
    FHead += FCut;
  }
  FCut.clear();
}

void TuiMaskEditRegExprMode::BeforeSelectAll() {
  Resync();
  // With the whole text in Head, a selection from 0 to its end meets the second case of
  // CutSelection.
  if (FRegExpr->Ready()) PlainGotoEnd();
}

bool TuiMaskEditRegExprMode::CursorAtStart() { return Edit()->MaskSelStart() == 0; }

bool TuiMaskEditRegExprMode::CursorAtEnd() {
  return Edit()->MaskSelStart() == static_cast<Integer>(Edit()->MaskEditText().size());
}

bool TuiMaskEditRegExprMode::TextIsComplete(const AnsiString& AText) {
  if (AText.empty()) return true;
  std::unique_ptr<TuiRegExpr> copy = MakeCopy(false, nullptr);
  if (!copy) return false;
  for (char c : AText) {
    char ch = c;
    if (!copy->StepForward(ch)) return false;
  }
  // The engine has taken the whole text by now. With a pattern of four digits, "12" stops short of
  // the final state and passes only under MaskIgnoreBlank.
  return ModeProperties()->MaskIgnoreBlank() || copy->AtFinalState();
}

bool TuiMaskEditRegExprMode::FinishKey(bool AResult) {
  FCut.clear();
  if (!AResult) ErrorBeep();
  return AResult;
}

bool TuiMaskEditRegExprMode::PlainBackspace() {
  if (HasSelection()) {
    CutSelection();
    if (!TailFits()) {
      // The inner edit deletes the selection first, since TruncateAtCaret cuts from the caret:
      // "12345" with "23" selected becomes "145", then "1". False follows because the key's work
      // is done.
      Edit()->MaskSendChar(8);
      TruncateAtCaret();
      return false;
    }
    return true;
  }
  if (FHead.empty()) return true;
  // With "12" before the caret and "34" after it, a tail that no longer fits is cut to leave "12";
  // the inner edit then removes the "2", and Head becomes "1" to match.
  FRegExpr->StepBack();
  // The inner edit's Backspace that follows takes the last character of Head either way.
  if (!TailFits()) TruncateAtCaret();
  FHead.pop_back();
  return true;
}

bool TuiMaskEditRegExprMode::PlainDeleteChar() {
  if (HasSelection()) {
    CutSelection();
    if (!TailFits()) {
      Edit()->MaskSendKeyDown(VK_DELETE);
      TruncateAtCaret();
      return false;
    }
    return true;
  }
  if (FTail.empty()) return true;
  FCut = FTail.substr(0, 1);
  FTail.erase(0, 1);
  if (!TailFits()) {
    // Tail is already one shorter than the text after the caret, so one character survives the
    // cut: "1234" with the caret at 1 becomes "14", and the caret goes back from 2 to 1.
    TruncateAtCaret();
    // The inner edit's Delete that follows takes the one character left after the caret.
    const Integer caret = Edit()->MaskCaretPosition();
    if (caret > 0) Edit()->MaskSetSelectionInternally(caret - 1, 0);
  }
  return true;
}

void TuiMaskEditRegExprMode::PlainGotoEnd() {
  for (char c : FTail) {
    char ch = c;
    FRegExpr->StepForward(ch);
  }
  FHead += FTail;
  FTail.clear();
}

void TuiMaskEditRegExprMode::PlainGotoStart() {
  if (FHead.empty()) return;
  FTail = FHead + FTail;
  FHead.clear();
  FRegExpr->Restart();
}

TuiMaskEditRegExprMode::TArrowSelection TuiMaskEditRegExprMode::ArrowSelection() {
  return {Edit()->MaskSelStart(), Edit()->MaskSelLength(), Edit()->MaskCaretPosition(), Edit()->MaskShiftSelecting()};
}

bool TuiMaskEditRegExprMode::PlainMoveLeft() {
  if (FHead.empty()) return true;
  const TArrowSelection selection = ArrowSelection();
  if (selection.Length > 0 && !selection.Shift) {
    // With the caret at the right end, the selected characters are in Head and move over to Tail.
    // With the caret at the left end, Head already stops where the selection starts, and nothing
    // moves.
    if (selection.CollapsesAtCaret(true)) {
      for (Integer i = 0; i < selection.Length && !FHead.empty(); ++i) {
        FRegExpr->StepBack();
        FTail.insert(FTail.begin(), FHead.back());
        FHead.pop_back();
      }
    }
    return true;
  }
  FRegExpr->StepBack();
  FTail.insert(FTail.begin(), FHead.back());
  FHead.pop_back();
  return true;
}

bool TuiMaskEditRegExprMode::PlainMoveRight() {
  if (FTail.empty()) return true;
  const TArrowSelection selection = ArrowSelection();
  auto stepOne = [this] {
    char ch = FTail[0];
    FRegExpr->StepForward(ch);
    FHead += FTail[0];
    FTail.erase(0, 1);
  };
  if (selection.Length > 0 && !selection.Shift) {
    if (selection.CollapsesAtCaret(false)) {
      for (Integer i = 0; i < selection.Length && !FTail.empty(); ++i) stepOne();
    }
    return true;
  }
  stepOne();
  return true;
}

bool TuiMaskEditRegExprMode::PlainTypeChar(char& Key) {
  const bool cut = HasSelection();
  if (cut) CutSelection();
  char ch = Key;
  if (!FRegExpr->StepForward(ch)) {
    // A refused character must leave the selection as it was, so the cut part goes back first.
    if (cut) UndoCut();
    return false;
  }
  Key = InCharCase(ch);
  FHead += Key;
  if (TailFits()) return true;
  if (cut) {
    // Tail does not fit after the new character, so the mode replaces the selection itself, which
    // puts the caret after Key before the rest is cut. False keeps the inner edit from typing Key
    // a second time.
    Edit()->MaskSendKeyDown(VK_DELETE);
    Edit()->MaskSendChar(Key);
    TruncateAtCaret();
    return false;
  }
  TruncateAtCaret();
  return true;
}

bool TuiMaskEditRegExprMode::Backspace() {
  Resync();
  return FinishKey(PlainBackspace());
}

bool TuiMaskEditRegExprMode::DeleteChar() {
  Resync();
  return FinishKey(PlainDeleteChar());
}

bool TuiMaskEditRegExprMode::GotoEnd() {
  Resync();
  PlainGotoEnd();
  return FinishKey(true);
}

bool TuiMaskEditRegExprMode::GotoStart() {
  Resync();
  PlainGotoStart();
  return FinishKey(true);
}

bool TuiMaskEditRegExprMode::MoveLeft() {
  Resync();
  return FinishKey(PlainMoveLeft());
}

bool TuiMaskEditRegExprMode::MoveRight() {
  Resync();
  return FinishKey(PlainMoveRight());
}

bool TuiMaskEditRegExprMode::TypeChar(char& Key) {
  Resync();
  return FinishKey(PlainTypeChar(Key));
}

void TuiMaskEditRegExprMode::TextAssigned(const AnsiString& AText) {
  if (!FRegExpr->Ready()) return;
  FRegExpr->Restart();
  // This state suits a caret at 0; for another place the move has to be flagged through
  // CaretMoved.
  FHead.clear();
  FTail = AText;
}

bool TuiMaskEditRegExprMode::Paste(const AnsiString& AText, AnsiString& ANewText, Integer& ACaret) {
  std::unique_ptr<TuiRegExpr> engine = MakeCopy(false, nullptr);
  if (!engine) return false;
  const AnsiString text = Edit()->MaskInnerText();
  const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(Edit()->MaskSelStart()), text.size());
  const std::size_t end = std::min(start + static_cast<std::size_t>(Edit()->MaskSelLength()), text.size());
  TuiMaskPasteResult result;
  if (!PasteIntoPattern(*engine, ModeKind() == emkRegExprEx, text.substr(0, start), AText, text.substr(end), result))
    return false;
  // The results are set only on success; a refused paste leaves both arguments and the mode's
  // state alone.
  ANewText = InCharCase(result.Text);
  ACaret = result.Caret;
  return true;
}

void TuiMaskEditRegExprMode::ResyncWithEditValue() {
  TuiMaskEditCustomMode::ResyncWithEditValue();
  if (!HasLiveEdit() || !FRegExpr->Ready()) return;
  const AnsiString text = Edit()->MaskInnerText();
  Edit()->MaskSetSelectionInternally(static_cast<Integer>(text.size()), 0);
  FHead = text;
  FTail.clear();
  FRegExpr->Restart();
  FRegExpr->FilterText(FHead);
}
