#pragma once
// A mask editor for the modes' tests: an inner edit holding a text and a selection (anchor and
// caret), with the routing of the mask editor's keys to its mode, and the settings the mode reads.
#include <functional>
#include <memory>

#include "controls/editors/mask/MaskKeyRouting.h"
#include "mask/MaskScripts.h"
#include "platform/ui/VirtualKeys.h"

class TestMaskEditor : public IuiMaskModeEditor, public IuiMaskModeProperties {
 public:
  TuiMaskEditCustomMode* Mode = nullptr;

  // Settings.
  bool CaseInsensitive = true;
  bool IgnoreBlank = false;
  bool BeepOnError = true;
  TEditCharCase CharCase = ecNormal;
  bool MaskCaseInsensitive() override { return CaseInsensitive; }
  bool MaskIgnoreBlank() override { return IgnoreBlank; }
  bool MaskBeepOnError() override { return BeepOnError; }
  TEditCharCase MaskCharCase() override { return CharCase; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override {
    ADisplayValue = Mode->FormatText(VarToStr(AEditValue), !AEditFocused);
  }

  // Editor.
  bool Live = true;
  bool ShowsUserText = false;
  bool Focused = true;
  AnsiString Text;
  Integer Anchor = 0, Caret = 0;
  bool ShiftSelecting = false;
  Variant EditValue;
  Integer SentKeys = 0;

  IuiMaskModeProperties* MaskActiveProperties() override { return this; }
  bool MaskEditLive() override { return Live; }
  bool MaskShowsUserText() override { return ShowsUserText; }
  bool MaskHasWindow() override { return true; }
  bool MaskFocused() override { return Focused; }
  AnsiString MaskInnerText() override { return Text; }
  void MaskSetInnerText(const AnsiString& AText) override {
    Text = AText;
    Anchor = Caret = 0;
  }
  Integer MaskSelStart() override { return std::min(Anchor, Caret); }
  Integer MaskSelLength() override { return std::abs(Caret - Anchor); }
  Integer MaskCaretPosition() override { return Caret; }
  void MaskSetSelStart(Integer AValue) override {
    Anchor = Caret = Clamp(AValue);
    Mode->CaretMoved();
  }
  void MaskSetSelLength(Integer AValue) override {
    Anchor = MaskSelStart();
    Caret = Clamp(Anchor + AValue);
    Mode->CaretMoved();
  }
  void MaskSetSelectionInternally(Integer AStart, Integer ALength) override {
    Anchor = Clamp(AStart);
    Caret = Clamp(AStart + ALength);
  }
  void MaskSendKeyDown(Word AKey) override {
    ++SentKeys;
    InnerKeyDown(AKey, ShiftHeld);
  }
  void MaskSendChar(char AChar) override {
    ++SentKeys;
    InnerChar(AChar);
  }
  bool MaskShiftSelecting() override { return ShiftSelecting; }
  void MaskSetShiftSelecting(bool AValue) override { ShiftSelecting = AValue; }
  std::function<bool(char&, Integer)> CharAllowed;
  bool MaskIsCharAllowedAt(char& AChar, Integer APosition) override {
    return !CharAllowed || CharAllowed(AChar, APosition);
  }
  void MaskGetEditValue(Variant& AValue) override { AValue = EditValue; }
  void MaskSetEditValue(const Variant& AValue) override {
    EditValue = AValue;
    Text = VarToStr(AValue);
    Anchor = Caret = 0;
  }
  AnsiString MaskEditText() override { return Text; }
  void MaskSetEditTextInternally(const AnsiString& AText) override {
    EditValue = AText;
    Text = AText;
    Anchor = Caret = Clamp(Caret);
  }

  // Shows AText the way the editor does when its value is assigned, the caret at APosition.
  void Show(const AnsiString& AText, Integer APosition = 0) {
    Text = Mode->FormatText(AText, true);
    Anchor = Caret = Clamp(APosition);
    Mode->TextAssigned(Text);
  }

  // The inner edit's own handling of a key-down and of a character.
  void InnerKeyDown(Word AKey, bool AShift) {
    const Integer length = static_cast<Integer>(Text.size());
    const Integer start = MaskSelStart(), end = start + MaskSelLength();
    switch (AKey) {
      case VK_LEFT:
        if (AShift) Caret = std::max(0, Caret - 1);
        else Anchor = Caret = start != end ? start : std::max(0, Caret - 1);
        break;
      case VK_RIGHT:
        if (AShift) Caret = std::min(length, Caret + 1);
        else Anchor = Caret = start != end ? end : std::min(length, Caret + 1);
        break;
      case VK_HOME:
        Caret = 0;
        if (!AShift) Anchor = 0;
        break;
      case VK_END:
        Caret = length;
        if (!AShift) Anchor = length;
        break;
      case VK_DELETE:
        if (start != end) Text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        else if (start < length) Text.erase(static_cast<std::size_t>(start), 1);
        Anchor = Caret = start;
        break;
      default:
        return;
    }
    Mode->CaretMoved();
  }
  void InnerChar(char AChar) {
    const Integer start = MaskSelStart(), end = start + MaskSelLength();
    if (AChar == 8) {
      if (start != end) {
        Text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        Anchor = Caret = start;
      } else if (start > 0) {
        Text.erase(static_cast<std::size_t>(start - 1), 1);
        Anchor = Caret = start - 1;
      }
    } else {
      Text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), 1, AChar);
      Anchor = Caret = start + 1;
    }
    Mode->CaretMoved();
  }

  // A user's key-down and character, routed as the mask editor routes them.
  void KeyDown(Word AKey, bool AShift = false, bool ACtrl = false) {
    TShiftState shift;
    if (AShift) shift += TShiftState{ssShift};
    if (ACtrl) shift += TShiftState{ssCtrl};
    ShiftHeld = AShift;
    const TuiMaskKeyDownRoute route = RouteMaskKeyDown(*Mode, *this, AKey, shift);
    if (route.AtEdge) ++EdgeKeys;
    if (route.Pass) InnerKeyDown(AKey, AShift);
    ShiftHeld = false;
  }
  void KeyPress(char AKey) {
    char key = AKey;
    if (RouteMaskKeyPress(*Mode, key) == TuiMaskKeyPressRoute::InnerEdit && key != 0) InnerChar(key);
  }
  // Keys refused at the edge of the text (the editor's OnAfterKeyDown).
  int EdgeKeys = 0;
  // A paste as the mask editor makes it: the text the mode makes shown in place of the inner
  // text, the caret after the pasted part; a refused paste beeps and changes nothing.
  bool Paste(const AnsiString& AText) {
    AnsiString text;
    if (!Mode->BeforePaste(AText, text)) {
      Mode->ErrorBeep();
      return false;
    }
    Text = Mode->FormatText(text, true);
    Anchor = Caret = 0;
    Mode->TextAssigned(Text);
    Mode->PasteDone();
    return true;
  }
  // What {^V} pastes.
  AnsiString ClipboardText;
  void Click(Integer APosition) {
    Anchor = Caret = Clamp(APosition);
    Mode->CaretMoved();
  }

  // Runs a key script (MaskScripts.h).
  void Type(const AnsiString& AScript) {
    for (const TMaskScriptStep& step : ParseMaskScript(AScript)) {
      if (step.Char != 0) KeyPress(step.Char);
      else if (step.Click >= 0) Click(step.Click);
      else if (step.Key == VK_BACK) KeyPress(8);
      else if (step.Key == 'V' && step.Ctrl) Paste(ClipboardText);
      else KeyDown(step.Key, step.Shift, step.Ctrl);
    }
  }

 private:
  Integer Clamp(Integer AValue) const { return std::max(0, std::min(AValue, static_cast<Integer>(Text.size()))); }
  bool ShiftHeld = false;
};
