#pragma once
// The extended regular-expression mask mode: the engine types the forced characters (literals the
// pattern leaves no choice about) itself, and a typed character with the forced characters that
// followed it is one unit for the caret, the selection, Backspace and Delete. The forced prefix
// (forced characters before any input) belongs to no typed character and cannot be deleted.
#include "controls/editors/mask/MaskRegExprMode.h"

class TuiMaskEditRegExprExMode : public TuiMaskEditRegExprMode {
 public:
  TuiMaskEditRegExprExMode(IuiMaskModeEditor* AEdit, IuiMaskModeProperties* AProperties);

  TuiEditMaskKind ModeKind() const override { return emkRegExprEx; }
  void Compile(const AnsiString& AEditMask) override;
  AnsiString EmptyEditText() override;
  AnsiString FormatText(const AnsiString& AText, bool AWithLiterals) override;
  void BeforeSelectAll() override;
  bool TextIsComplete(const AnsiString& AText) override;
  bool Paste(const AnsiString& AText, AnsiString& ANewText, Integer& ACaret) override;
  bool Backspace() override;
  bool DeleteChar() override;
  bool GotoEnd() override;
  bool GotoStart() override;
  bool MoveLeft() override;
  bool MoveRight() override;
  bool TypeChar(char& Key) override;
  void TextAssigned(const AnsiString& AText) override;
  void UpdateEmptyEditValue() override;
  void CutSelection() override;
  void UndoCut() override;

  // Moves Head to the caret by whole units, and the caret and selection onto unit boundaries.
  void ResyncUnits();
  // Types the forced characters that follow Tail into the inner edit.
  void RecompleteTail();

  const AnsiString& Forced() const { return FForced; }

 private:
  void ClearForced() {
    FForced.clear();
    FRemovedCount = 0;
  }
  void CompletionOff() { FRegExpr->SetAutoComplete(false); }
  // Completion back on; forced characters it appends were not typed, so the unit before them
  // goes back to Tail.
  void CompletionOn();
  void StepUnitForward();
  void StepUnitBack();
  void MoveCaretToHeadEnd();
  // After a change in the middle: the tail completed again when it still fits, else cut off.
  void RetestTail();
  // A selection from the start: the forced prefix is taken out of it. True when there is one.
  bool KeepForcedPrefix();
  // The forced prefix of the pattern, from a second engine; empty when there is none.
  AnsiString ForcedPrefix();

  AnsiString FCopyForced;
  Integer FRemovedCount = 0;
  AnsiString FForced;
};
