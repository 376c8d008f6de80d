#pragma once
// What a mask mode asks of the settings it follows and of the editor it serves. The mask editor's
// properties and the mask editor control implement these; a mode made without an editor (to
// prepare display values) reads only the settings.
#include "platform/forms/Edit.h"
#include "platform/rtl/Variant.h"

class IuiMaskModeProperties {
 public:
  virtual ~IuiMaskModeProperties() = default;
  virtual bool MaskCaseInsensitive() = 0;
  virtual bool MaskIgnoreBlank() = 0;
  virtual bool MaskBeepOnError() = 0;
  virtual TEditCharCase MaskCharCase() = 0;
  // The display value the properties prepare for an edit value.
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) = 0;
};

// The mask editor seen from its mode. Positions are 0-based; the caret stands at one end of the
// selection.
class IuiMaskModeEditor {
 public:
  virtual ~IuiMaskModeEditor() = default;
  virtual IuiMaskModeProperties* MaskActiveProperties() = 0;

  // States. Live: neither being loaded nor being destroyed. Showing the user's text: the user's
  // unvalidated text is shown (the value is modified and not yet validated), so the text shown is
  // not derived from the edit value.
  virtual bool MaskEditLive() = 0;
  virtual bool MaskShowsUserText() = 0;
  virtual bool MaskHasWindow() = 0;
  virtual bool MaskFocused() = 0;

  // The inner edit.
  virtual AnsiString MaskInnerText() = 0;
  // Writes the inner edit's text; the selection is lost.
  virtual void MaskSetInnerText(const AnsiString& AText) = 0;
  virtual Integer MaskSelStart() = 0;
  virtual Integer MaskSelLength() = 0;
  virtual Integer MaskCaretPosition() = 0;
  // Selection changes the editor reports back to the mode (CaretMoved), as a user's would be.
  virtual void MaskSetSelStart(Integer AValue) = 0;
  virtual void MaskSetSelLength(Integer AValue) = 0;
  // A selection from AStart over ALength characters with the caret at its end, not reported back.
  virtual void MaskSetSelectionInternally(Integer AStart, Integer ALength) = 0;
  // A key-down (VK_ code) or a character sent straight to the inner edit: the inner edit handles it
  // at once, no user key event fires and the mode is not asked.
  virtual void MaskSendKeyDown(Word AKey) = 0;
  virtual void MaskSendChar(char AChar) = 0;

  // The last navigation key was pressed with Shift.
  virtual bool MaskShiftSelecting() = 0;
  virtual void MaskSetShiftSelecting(bool AValue) = 0;
  // A descendant's veto over a typed character at a 1-based position; may set AChar to 0.
  virtual bool MaskIsCharAllowedAt(char& AChar, Integer APosition) = 0;

  // The edit value and the editor's text.
  virtual void MaskGetEditValue(Variant& AValue) = 0;
  virtual void MaskSetEditValue(const Variant& AValue) = 0;
  virtual AnsiString MaskEditText() = 0;
  // The edit value becomes AText and the inner edit shows it as it is; the mode is not told.
  virtual void MaskSetEditTextInternally(const AnsiString& AText) = 0;
};
