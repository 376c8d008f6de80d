#pragma once
// TuiCustomMaskEdit: the text editor with an edit mask. Every key that would change the text goes
// to the mask's mode, which decides what the text becomes, where the caret goes and whether the key
// is refused; without a mask the editor is the text editor. The keys and characters the mode sends
// to the inner edit itself are sent to its window at once with InternalKey set, so that no user key
// event fires for them.
#include <functional>
#include <memory>

#include "controls/editors/mask/MaskEditProperties.h"
#include "controls/editors/text/TextEdit.h"

class TuiMaskEditStandardMode;

class TuiCustomMaskEdit : public TuiCustomTextEdit, public IuiMaskModeEditor, public IuiMaskModeOwner {
  DECLARE_METACLASS(TuiCustomMaskEdit, TuiCustomTextEdit)
 public:
  explicit TuiCustomMaskEdit(TComponent* AOwner) : TuiCustomMaskEdit(AOwner, false) {}
  TuiCustomMaskEdit(TComponent* AOwner, bool AIsInplace);
  ~TuiCustomMaskEdit() override;

  // The classes of the mask editor; descendants replace the ones they change.
  static TuiCustomEditClasses MaskEditClasses();

  TuiCustomMaskEditProperties* MaskProperties() {
    return static_cast<TuiCustomMaskEditProperties*>(EffectiveProperties());
  }
  // The active Properties hold a mask that is not blank.
  bool HasMask();
  bool InternalKey() override { return FInternalKey; }

  // IuiMaskModeOwner
  TuiMaskEditCustomMode* MaskMode() override { return FMode.get(); }

  // IuiMaskModeEditor
  IuiMaskModeProperties* MaskActiveProperties() override { return MaskProperties(); }
  bool MaskEditLive() override;
  bool MaskShowsUserText() override;
  bool MaskHasWindow() override;
  bool MaskFocused() override { return IsValueEditFocused(); }
  AnsiString MaskInnerText() override { return InnerText(); }
  void MaskSetInnerText(const AnsiString& AText) override;
  Integer MaskSelStart() override { return SelStart(); }
  Integer MaskSelLength() override { return SelLength(); }
  Integer MaskCaretPosition() override { return CaretCharIndex(); }
  void MaskSetSelStart(Integer AValue) override { SetSelStart(AValue); }
  void MaskSetSelLength(Integer AValue) override { SetSelLength(AValue); }
  void MaskSetSelectionInternally(Integer AStart, Integer ALength) override;
  void MaskSendKeyDown(Word AKey) override;
  void MaskSendChar(char AChar) override;
  bool MaskShiftSelecting() override { return FShiftSelecting; }
  void MaskSetShiftSelecting(bool AValue) override { FShiftSelecting = AValue; }
  bool MaskIsCharAllowedAt(char& AChar, Integer APosition) override { return IsCharAllowedAt(AChar, APosition); }
  void MaskGetEditValue(Variant& AValue) override { GetEditValue(AValue); }
  void MaskSetEditValue(const Variant& AValue) override;
  AnsiString MaskEditText() override { return GetText(); }
  void MaskSetEditTextInternally(const AnsiString& AText) override;

  // Overrides of the text editor and the editor base.
  void ProcessKeyDown(Word& Key, TShiftState Shift) override;
  void ProcessKeyPress(char& Key) override;
  void DblClick() override;
  void PasteValueFromClipboard() override;
  void ReplaceSelection(const AnsiString& AText) override;
  void CutValueToClipboard() override;
  void StoreDisplayValue(const Variant& V) override;
  void DisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  void InnerEditChanged() override;
  void RebuildDisplayValue() override;
  void AfterUndo() override;
  void HookInnerEditWindowProc() override;
  void UnhookInnerEditWindowProc() override;
  void ActivePropertiesChanged(TObject* Sender) override;
  void SetupEditParts() override;

 protected:
  TuiCustomMaskEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses);

  // New virtual operations, in slot order.
  // Whether the mode follows a text the editor assigned itself.
  virtual bool ModeTextSyncAllowed() { return true; }
  // A descendant's veto over a typed character at a 1-based position; may set AChar to 0.
  virtual bool IsCharAllowedAt(char& AChar, Integer APosition) { return true; }
  // Shows the inner text again as the mask formats it.
  virtual void ReformatText();

  void GetDisplayedText(AnsiString& AText) override;
  bool SetDisplayedText(const AnsiString& AText) override;
  void InnerEditSelChange() override;
  void Loaded() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void DoEnter() override;

  // The mask's standard mode, or null.
  TuiMaskEditStandardMode* StandardMode();

 private:
  void SetupMaskEditParts();
  // A mode of the active kind for this editor.
  void MakeMode();
  bool IsRegExprMode() { return FMode != nullptr && FMode->ModeKind() != emkStandard; }
  // The text the mask shows for AText: formatted with blanks and literals while focused, with a
  // regular expression or when the Properties ask for it; else as the unfocused display.
  AnsiString MaskedText(const AnsiString& AText, bool AWithLiterals);
  // Runs ARoute, the mode answering a user's key. The changes it makes fire OnChange once it is
  // done, so that a handler that frees the editor leaves no mode code running; false then.
  bool RouteUserKey(const std::function<void()>& ARoute);

  bool FInternalSelChange = false;
  std::unique_ptr<TuiMaskEditCustomMode> FMode;
  bool FInternalKey = false;
  bool FShiftSelecting = false;
  AnsiString FDisplayText;
  // Set while the mode answers a user's key, click or paste: the texts it writes are the user's.
  bool FUserEditing = false;
  TuiEditEchoMode FAppliedEchoMode = eemNormal;
};

// The published mask editor.
class TuiMaskEdit : public TuiCustomMaskEdit {
  DECLARE_METACLASS(TuiMaskEdit, TuiCustomMaskEdit)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiMaskEdit(TComponent* AOwner) : TuiCustomMaskEdit(AOwner, false, PublishedClasses()) {}
  static TuiCustomEditClasses PublishedClasses();

  TuiMaskEditProperties* GetProperties() const { return static_cast<TuiMaskEditProperties*>(Properties()); }
  void SetProperties(TuiMaskEditProperties* Value) { TuiCustomEdit::SetProperties(Value); }

 protected:
  TuiMaskEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses)
      : TuiCustomMaskEdit(AOwner, AIsInplace, AClasses) {}
};
