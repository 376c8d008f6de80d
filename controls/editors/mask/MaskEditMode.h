#pragma once
// TuiMaskEditCustomMode: the interface of the mask editor's modes. A mode decides, for every key
// that would change the text, what the text becomes, where the caret goes and whether the key is
// refused. The key operations answer True when the inner edit is to handle the key as usual, False
// when the mode has done everything.
#include "controls/editors/mask/MaskEditError.h"
#include "controls/editors/mask/MaskModeEditor.h"

class TuiMaskEditCustomMode {
 public:
  TuiMaskEditCustomMode(IuiMaskModeEditor* AEdit, IuiMaskModeProperties* AProperties)
      : FProperties(AProperties), FEdit(AEdit) {}
  virtual ~TuiMaskEditCustomMode() = default;
  TuiMaskEditCustomMode(const TuiMaskEditCustomMode&) = delete;
  TuiMaskEditCustomMode& operator=(const TuiMaskEditCustomMode&) = delete;

  virtual TuiEditMaskKind ModeKind() const { return emkStandard; }
  // What a paste of AText over the selection makes of the inner text: the whole new text and the
  // caret after the pasted part. The pasted text may hold the mask's literals and forced
  // characters or leave them out; False when it cannot stand there as it is.
  virtual bool Paste(const AnsiString& AText, AnsiString& ANewText, Integer& ACaret) = 0;
  // A paste in two steps round the replacement of the inner text: BeforePaste works out the new
  // text (Paste) and keeps the caret it gives, False when the paste is refused; PasteDone puts the
  // caret there once the editor shows the new text.
  bool BeforePaste(const AnsiString& AText, AnsiString& ANewText);
  void PasteDone();
  virtual void Compile(const AnsiString& AEditMask) = 0;
  virtual AnsiString EmptyEditText() = 0;
  virtual AnsiString FormatText(const AnsiString& AText, bool AWithLiterals) = 0;
  virtual void BeforeSelectAll() = 0;
  virtual bool CursorAtStart() = 0;
  virtual bool CursorAtEnd() = 0;
  virtual bool TextIsComplete(const AnsiString& AText) = 0;
  virtual void CaretMoved() = 0;
  virtual bool Backspace() = 0;
  virtual bool DeleteChar() = 0;
  virtual bool GotoEnd() = 0;
  virtual bool GotoStart() = 0;
  virtual bool MoveLeft() = 0;
  virtual bool MoveRight() = 0;
  virtual bool TypeChar(char& Key) = 0;
  virtual void TextAssigned(const AnsiString& AText) = 0;
  // Shows the text that belongs to the edit value (or reformats the user's text).
  virtual void ResyncWithEditValue();
  virtual void UpdateEmptyEditValue() = 0;
  virtual AnsiString DisplayText(const AnsiString& AText, bool AWithLiterals) = 0;

  // A system beep, only with BeepOnError.
  void ErrorBeep();
  // An editor that is neither being loaded nor destroyed.
  bool HasLiveEdit();
  IuiMaskModeProperties* ModeProperties();
  // A text in the letter case of CharCase. Case-insensitive literals and the mask's positions hand
  // back their own case; the user sees the text as CharCase converts it, and that is the value.
  AnsiString InCharCase(const AnsiString& AText);
  char InCharCase(char AChar);
  IuiMaskModeEditor* Edit() const { return FEdit; }

  TEditCharCase AppliedCharCase = ecNormal;
  // The mask text last compiled.
  AnsiString EditMask;
  // The empty edit value is to be put into the editor when it is live.
  bool EditValuePending = false;

 private:
  // Where the caret goes when the paste under way is done; -1 without one.
  Integer FPastedCaret = -1;
  IuiMaskModeProperties* FProperties;
  IuiMaskModeEditor* FEdit;
};
