#pragma once
// The regular-expression mask mode: the engine stands after Head, the text left of the caret, so
// that a typed character is tested where it is typed; Tail, the text right of the caret, must still
// follow it or is cut off. Between keys Head followed by Tail is the inner edit's text.
#include <memory>

#include "controls/editors/mask/MaskEditMode.h"
#include "controls/editors/regexpr/RegExpr.h"

class TuiMaskEditRegExprMode : public TuiMaskEditCustomMode {
 public:
  TuiMaskEditRegExprMode(IuiMaskModeEditor* AEdit, IuiMaskModeProperties* AProperties);

  TuiEditMaskKind ModeKind() const override { return emkRegExpr; }
  bool Paste(const AnsiString& AText, AnsiString& ANewText, Integer& ACaret) override;
  void Compile(const AnsiString& AEditMask) override;
  AnsiString EmptyEditText() override { return AnsiString(); }
  AnsiString FormatText(const AnsiString& AText, bool AWithLiterals) override;
  void BeforeSelectAll() override;
  bool CursorAtStart() override;
  bool CursorAtEnd() override;
  bool TextIsComplete(const AnsiString& AText) override;
  void CaretMoved() override { NeedResync = true; }
  bool Backspace() override;
  bool DeleteChar() override;
  bool GotoEnd() override;
  bool GotoStart() override;
  bool MoveLeft() override;
  bool MoveRight() override;
  bool TypeChar(char& Key) override;
  void TextAssigned(const AnsiString& AText) override;
  void ResyncWithEditValue() override;
  void UpdateEmptyEditValue() override {}
  AnsiString DisplayText(const AnsiString& AText, bool) override { return AText; }

  // Rebuilds Head and Tail from the inner text and the caret when the caret moved by other means.
  void Resync();
  // Whether Tail still follows Head; the engine ends where it began.
  bool TailFits();
  // Cuts the text off at the caret.
  void TruncateAtCaret();
  // Compiles AEngine from this mode's pattern; False when there is none.
  bool CompileCopy(TuiRegExpr& AEngine);
  virtual void CutSelection();
  virtual void UndoCut();

  TuiRegExpr& Engine() { return *FRegExpr; }
  const AnsiString& Head() const { return FHead; }
  const AnsiString& Tail() const { return FTail; }

 protected:
  // The key operations without the resync, the beep and the clearing of Cut around them.
  bool PlainBackspace();
  bool PlainDeleteChar();
  void PlainGotoEnd();
  void PlainGotoStart();
  bool PlainMoveLeft();
  bool PlainMoveRight();
  bool PlainTypeChar(char& Key);
  AnsiString PlainFormatText(const AnsiString& AText);
  // The plain ending of a key operation.
  bool FinishKey(bool AResult);
  // A second engine for tests of whole texts, compiled from this one; null when there is none.
  std::unique_ptr<TuiRegExpr> MakeCopy(bool AAutoComplete, const std::function<void(char)>& AOnInserted);
  bool HasSelection() { return Edit()->MaskSelLength() > 0; }
  // The selection as the arrow keys see it: collapsed by a key without Shift, towards the side
  // the key points to.
  struct TArrowSelection {
    Integer Start, Length, Caret;
    bool Shift;
    bool CollapsesAtCaret(bool ALeft) const { return Length > 0 && !Shift && Caret == (ALeft ? Start + Length : Start); }
    bool CollapsesAway(bool ALeft) const { return Length > 0 && !Shift && Caret == (ALeft ? Start : Start + Length); }
  };
  TArrowSelection ArrowSelection();

  bool CutAtRight = false;
  AnsiString FHead;
  std::unique_ptr<TuiRegExpr> FRegExpr;
  AnsiString FCut;
  AnsiString FTail;
  bool NeedResync = false;
};

// Compiles APattern into AEngine; EuiMaskEditError with the positioned errors when it fails.
void CompileMaskPattern(TuiRegExpr& AEngine, const AnsiString& APattern);
