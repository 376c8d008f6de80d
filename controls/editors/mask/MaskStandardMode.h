#pragma once
// The standard mask mode: the text has one character per mask position and typing overwrites. The
// character at the caret is always selected (the overwrite caret), and the caret jumps over the
// literal positions.
#include "controls/editors/mask/MaskEditMode.h"
#include "controls/editors/masks/StandardMask.h"

class TuiMaskEditStandardMode : public TuiMaskEditCustomMode {
 public:
  using TuiMaskEditCustomMode::TuiMaskEditCustomMode;

  TuiEditMaskKind ModeKind() const override { return emkStandard; }
  bool Paste(const AnsiString& AText, AnsiString& ANewText, Integer& ACaret) override;
  void Compile(const AnsiString& AEditMask) override;
  AnsiString EmptyEditText() override { return FMask.EmptyEditValue(); }
  AnsiString FormatText(const AnsiString& AText, bool AWithLiterals) override;
  void BeforeSelectAll() override {}
  bool CursorAtStart() override;
  bool CursorAtEnd() override;
  bool TextIsComplete(const AnsiString& AText) override;
  void CaretMoved() override;
  bool Backspace() override;
  bool DeleteChar() override;
  bool GotoEnd() override;
  bool GotoStart() override;
  bool MoveLeft() override;
  bool MoveRight() override;
  bool TypeChar(char& Key) override;
  void TextAssigned(const AnsiString&) override { CaretMoved(); }
  void ResyncWithEditValue() override;
  void UpdateEmptyEditValue() override;
  AnsiString DisplayText(const AnsiString& AText, bool AWithLiterals) override;
  // A click left the caret past the end of the text, where typing does nothing: it goes to the
  // first blank data position, or onto the last data position of a full text.
  void ClickedPastText();
  char GetBlankChar() const { return FMask.BlankChar; }
  const TuiStandardMask& Mask() const { return FMask; }

 private:
  bool IsLiteral(Integer APosition) const;
  // Puts the blank character on every data position of the selection in AText; false when the
  // selection holds none.
  bool BlankSelection(AnsiString& AText);
  Integer TextLength() { return static_cast<Integer>(Edit()->MaskInnerText().size()); }

  TuiStandardMask FMask;
};
